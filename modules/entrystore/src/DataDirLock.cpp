#include "entrystore/DataDirLock.h"

#include <system_error>
#include <utility>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace fs = std::filesystem;

namespace {

[[noreturn]] void failOn(const fs::path& lock_file, int code, const std::error_category& category) {
    throw fs::filesystem_error("cannot lock the data directory", lock_file,
                               std::error_code(code, category));
}

}  // namespace

#ifdef _WIN32

const DataDirLock::NativeHandle DataDirLock::no_handle = INVALID_HANDLE_VALUE;

std::optional<DataDirLock> DataDirLock::tryAcquire(const fs::path& data_dir) {
    const fs::path lock_file = lockFileOf(data_dir);
    // Not inherited by child processes (no security attributes), so none of them keeps it held; not
    // shared for deletion, since a file deleted and made anew would take a second holder.
    HANDLE handle = CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        failOn(lock_file, static_cast<int>(GetLastError()), std::system_category());
    }
    OVERLAPPED first_byte{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                    &first_byte)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
            return std::nullopt;
        }
        failOn(lock_file, static_cast<int>(error), std::system_category());
    }
    return DataDirLock(handle);
}

void DataDirLock::release() noexcept {
    if (lock_handle != no_handle) {
        // Closing alone also drops it, but only once the system gets round to it.
        OVERLAPPED first_byte{};
        UnlockFileEx(lock_handle, 0, 1, 0, &first_byte);
        CloseHandle(lock_handle);
        lock_handle = no_handle;
    }
}

#else

const DataDirLock::NativeHandle DataDirLock::no_handle = -1;

std::optional<DataDirLock> DataDirLock::tryAcquire(const fs::path& data_dir) {
    const fs::path lock_file = lockFileOf(data_dir);
    // Close-on-exec, so that a program this one starts does not keep the lock held; no-follow, so
    // that a symlink in its place does not create a file elsewhere.
    int fd = -1;
    do {
        fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        failOn(lock_file, errno, std::generic_category());
    }
    // flock rather than fcntl locks: those belong to the process and vanish when any descriptor
    // of the file is closed, and two holders in one process would not exclude each other.
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return std::nullopt;
        }
        failOn(lock_file, error, std::generic_category());
    }
    return DataDirLock(fd);
}

void DataDirLock::release() noexcept {
    if (lock_handle != no_handle) {
        ::close(lock_handle);
        lock_handle = no_handle;
    }
}

#endif

fs::path DataDirLock::lockFileOf(const fs::path& data_dir) {
    fs::path dir = data_dir.lexically_normal();
    // "resources/succulents/" names the same directory as "resources/succulents".
    if (!dir.has_filename()) {
        dir = dir.parent_path();
    }
    fs::path lock_file = dir;
    lock_file += ".lock";
    return lock_file;
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : lock_handle(std::exchange(other.lock_handle, no_handle)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        release();
        lock_handle = std::exchange(other.lock_handle, no_handle);
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    release();
}
