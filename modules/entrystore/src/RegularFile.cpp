#include "RegularFile.h"

#include <system_error>

#include "PlatformFiles.h"
#include "entrystore/EntryFile.h"

namespace fs = std::filesystem;

std::optional<std::string> readRegularFile(const fs::path& path, std::size_t max_bytes) {
    std::error_code error;
    if (!fs::is_regular_file(ownStatus(path, error)) || error) {
        return std::nullopt;
    }
    try {
        EntryFileReader reader(path);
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
