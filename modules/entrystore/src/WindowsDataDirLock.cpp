#include <windows.h>

#include <system_error>

#include "entrystore/DataDirLock.h"
#include "files/WindowsFileHandle.h"

namespace fs = std::filesystem;

namespace entrystore {

namespace {

[[noreturn]] void failOn(const fs::path& lock_file, DWORD error) {
    throw fs::filesystem_error("cannot lock the data directory", lock_file,
                               std::error_code(static_cast<int>(error), std::system_category()));
}

}  // namespace

std::optional<DataDirLock> DataDirLock::tryAcquire(const fs::path& data_dir) {
    const fs::path lock_file = lockFileOf(data_dir);
    // Not inherited by child processes (no security attributes), so none of them keeps it held; not
    // shared for deletion, since a file deleted and made anew would take a second holder.
    files::FileHandle file(CreateFileW(lock_file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        failOn(lock_file, GetLastError());
    }
    OVERLAPPED first_byte{};
    if (!LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                    &first_byte)) {
        const DWORD error = GetLastError();
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
            return std::nullopt;
        }
        failOn(lock_file, error);
    }
    return DataDirLock(reinterpret_cast<std::intptr_t>(file.release()));
}

void DataDirLock::reset() noexcept {
    if (lock_handle != no_handle) {
        const auto handle = reinterpret_cast<HANDLE>(lock_handle);
        // Closing alone also drops it, but only once the system gets round to it.
        OVERLAPPED first_byte{};
        UnlockFileEx(handle, 0, 1, 0, &first_byte);
        CloseHandle(handle);
        lock_handle = no_handle;
    }
}

}  // namespace entrystore
