#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <utility>

namespace files {

// An open file handle, closed when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(HANDLE opened) : handle(opened) {}
    ~FileHandle() {
        if (valid()) {
            CloseHandle(handle);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool valid() const { return handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle; }
    // Lets go of the handle, still open, as std::unique_ptr::release does.
    HANDLE release() { return std::exchange(handle, INVALID_HANDLE_VALUE); }
    // Closing reports write errors some file systems only find then.
    bool close() { return CloseHandle(std::exchange(handle, INVALID_HANDLE_VALUE)) != 0; }

private:
    HANDLE handle;
};

inline std::error_code lastError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

// ReadFile and WriteFile take a DWORD count: larger buffers go in chunks of at most 1 GiB.
inline DWORD chunkOf(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
}

}  // namespace files
