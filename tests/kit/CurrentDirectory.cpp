#include "CurrentDirectory.h"

#include <system_error>

namespace fs = std::filesystem;

CurrentDirectory::CurrentDirectory(const fs::path& directory) : previous(fs::current_path()) {
    fs::current_path(directory);
}

CurrentDirectory::~CurrentDirectory() {
    std::error_code ignored;
    fs::current_path(previous, ignored);
}
