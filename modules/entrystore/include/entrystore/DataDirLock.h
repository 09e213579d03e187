#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace entrystore {

// The right to write into a data directory, held by one writer at a time across processes: an
// exclusive lock on the file "<data directory>.lock" beside it (flock on POSIX, LockFileEx on
// Windows). Those locks belong to the open file, so the operating system drops them when the
// holder's process ends in any way; a killed update leaves no stale lock behind, and nothing
// guesses at staleness from process ids or ages. The lock file itself stays, empty.
class DataDirLock {
public:
    // The lock, or nullopt at once when another holder has it, in another process or in this one.
    // Throws std::filesystem::filesystem_error when the lock file can't be opened or created, as
    // when the data directory's parent is missing.
    static std::optional<DataDirLock> tryAcquire(const std::filesystem::path& data_dir);

    // Beside the data directory rather than inside it, where it would be listed as an entry.
    static std::filesystem::path lockFileOf(const std::filesystem::path& data_dir);

    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

private:
    // Neither a file descriptor nor a Windows HANDLE (INVALID_HANDLE_VALUE is -1 too).
    static constexpr std::intptr_t no_handle = -1;

    explicit DataDirLock(std::intptr_t handle) : lock_handle(handle) {}
    // Unlocks and closes, leaving the lock empty, as std::unique_ptr::reset frees what it holds.
    void reset() noexcept;

    std::intptr_t lock_handle;  // a file descriptor, or a Windows HANDLE
};

}  // namespace entrystore
