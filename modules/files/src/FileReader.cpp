#include "files/FileReader.h"

#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace files {

// Opening and reading are each platform's own (PosixFiles.cpp, WindowsFiles.cpp); reading a file
// whole is the same everywhere.
std::string FileReader::readAll(std::string read_so_far) {
    // One byte more than measured, to find out whether the file grew.
    std::string content = std::move(read_so_far);
    std::size_t filled = content.size();
    content.resize(static_cast<std::size_t>(measured_size) + 1);
    for (;;) {
        const std::size_t got = readSome(content.data() + filled, content.size() - filled);
        filled += got;
        if (got == 0 || filled == content.size()) {
            break;
        }
    }
    if (filled != measured_size) {
        throw fs::filesystem_error("changed while read", file_path,
                                   std::make_error_code(std::errc::io_error));
    }
    content.resize(filled);
    return content;
}

}  // namespace files
