#include "launcher/UserFolder.h"

#include <random>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool holdsIcon(const fs::path& file) {
    std::error_code error;
    return fs::is_regular_file(file, error) && fs::file_size(file, error) > 0 && !error;
}

// A name of its own for each start, so that two starts at the same moment never write one file.
fs::path partialCopyOf(const fs::path& file) {
    std::random_device random;
    return fs::path(file).concat(".part-" + std::to_string(random()));
}

}  // namespace

void prepareUserFolder(const fs::path& folder, const fs::path& icon) {
    const fs::path icon_folder = folder / "resources" / "icon";
    const fs::path target = icon_folder / "icon.png";
    if (holdsIcon(target)) {
        return;
    }
    fs::create_directories(icon_folder);
    // Copied beside the target and renamed into place: the program never sees half an icon.
    const fs::path partial = partialCopyOf(target);
    try {
        fs::copy_file(icon, partial, fs::copy_options::overwrite_existing);
        fs::rename(partial, target);
    } catch (const fs::filesystem_error&) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw;
    }
}
