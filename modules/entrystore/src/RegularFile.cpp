#include "RegularFile.h"

#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

std::optional<std::string> readRegularFile(const fs::path& path, std::size_t max_bytes) {
    std::error_code error;
    if (!fs::is_regular_file(fs::symlink_status(path, error)) || error) {
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, error);
    if (error || size > max_bytes) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string content(static_cast<std::size_t>(size), '\0');
    // A file that changed size since it was measured is being replaced: it reads as unreadable,
    // like any file caught mid-write.
    if (!in.read(content.data(), static_cast<std::streamsize>(content.size())) ||
        in.peek() != std::ifstream::traits_type::eof()) {
        return std::nullopt;
    }
    return content;
}
