/*
 * Copies the icon to the same relative path it has in the source tree, creating its parent first
 * because copy_file does not.
 */
#include "WorkingFolder.h"

namespace fs = std::filesystem;

WorkingFolder::WorkingFolder() {
    const fs::path icon = fs::path("resources") / "icon" / "icon.png";
    fs::create_directories((*this / icon).parent_path());
    fs::create_directories(dataDir());
    fs::copy_file(fs::path(HALVORIN_SOURCE_DIR) / icon, *this / icon);
}
