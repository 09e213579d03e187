#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace files {

// The whole content of `path` when it is a regular file itself (not a symlink, FIFO, device or
// directory) of at most `max_bytes`; nullopt otherwise or when it can't be read. Never blocks on a
// FIFO or a device, and allocates no more than `max_bytes` whatever the file claims or becomes.
std::optional<std::string> readRegularFile(const std::filesystem::path& path,
                                           std::size_t max_bytes);

}  // namespace files
