#pragma once

#include <filesystem>
#include <optional>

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
#ifdef _WIN32
    using NativeHandle = void*;
#else
    using NativeHandle = int;
#endif
    static const NativeHandle no_handle;

    explicit DataDirLock(NativeHandle handle) : lock_handle(handle) {}
    void release() noexcept;

    NativeHandle lock_handle;
};
