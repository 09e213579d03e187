#include "files/RegularFile.h"

#include <system_error>

#include "files/FileReader.h"
#include "files/OwnStatus.h"

namespace fs = std::filesystem;

namespace files {

std::optional<std::string> readRegularFile(const fs::path& path, std::size_t max_bytes) {
    std::error_code error;
    if (!fs::is_regular_file(ownStatus(path, error)) || error) {
        return std::nullopt;
    }
    try {
        FileReader reader(path);
        if (reader.size() > max_bytes) {
            return std::nullopt;
        }
        // A file that changed size since it was measured is being replaced: it reads as
        // unreadable, like any file caught mid-write.
        return reader.readAll();
    } catch (const fs::filesystem_error&) {
        return std::nullopt;
    }
}

}  // namespace files
