#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace entrystore {

// What a file system holds, in bytes, as std::filesystem::space reports it.
struct DiskSpace {
    std::uintmax_t capacity = 0;
    // What this process may still write, which on most systems leaves out a reserve kept for root.
    std::uintmax_t available = 0;
};

// Asks the file system that holds the path. Tests put one in that reports any figures they like.
using DiskSpaceQuery = std::function<DiskSpace(const std::filesystem::path&)>;

// The real query. Throws std::filesystem::filesystem_error when the system can't answer.
DiskSpace queryDiskSpace(const std::filesystem::path& path);

// The free space a save never goes below: 1 GiB, or 5 % of a disk smaller than 20 GiB. The
// collection is not what the disk is for; what stays is room for the system and the user's other
// programs, which fail in worse ways than an update does when the disk fills.
std::uintmax_t freeSpaceFloor(std::uintmax_t capacity);

}  // namespace entrystore
