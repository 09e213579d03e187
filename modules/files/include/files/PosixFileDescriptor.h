#pragma once

#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace files {

// An open file descriptor, closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int opened) : fd(opened) {}
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd; }
    // Lets go of the descriptor, still open, as std::unique_ptr::release does.
    int release() { return std::exchange(fd, -1); }
    // Closing reports write errors some file systems only find then.
    int close() { return ::close(std::exchange(fd, -1)); }

private:
    int fd;
};

// What the last failed call left in errno, never "no error".
inline std::error_code lastError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

}  // namespace files
