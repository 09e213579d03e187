/*
 * Measures a disk and works out the reserve that EntryStore's saves must leave free.
 */
#include "entrystore/DiskSpace.h"

#include <algorithm>

namespace entrystore {

DiskSpace queryDiskSpace(const std::filesystem::path& path) {
    const std::filesystem::space_info space = std::filesystem::space(path);
    return {space.capacity, space.available};
}

std::uintmax_t freeSpaceFloor(std::uintmax_t capacity) {
    constexpr std::uintmax_t gib = std::uintmax_t{1} << 30;
    // The smaller wins: a 10 GiB disk keeps 512 MiB, a 100 GiB one 1 GiB.
    return std::min(gib, capacity / 20);
}

}  // namespace entrystore
