#pragma once

#include <filesystem>
#include <system_error>

namespace files {

// The status of `path` itself, never of what it leads to: a symbolic link, and on Windows any
// reparse point (a junction too), is fs::file_type::symlink.
std::filesystem::file_status ownStatus(const std::filesystem::path& path, std::error_code& error);

}  // namespace files
