#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "entrystore/DataDirLock.h"
#include "files/PosixFileDescriptor.h"

namespace fs = std::filesystem;

namespace entrystore {

namespace {

[[noreturn]] void failOn(const fs::path& lock_file, int error) {
    throw fs::filesystem_error("cannot lock the data directory", lock_file,
                               std::error_code(error, std::generic_category()));
}

}  // namespace

std::optional<DataDirLock> DataDirLock::tryAcquire(const fs::path& data_dir) {
    const fs::path lock_file = lockFileOf(data_dir);
    // Close-on-exec, so that a program this one starts does not keep the lock held; no-follow, so
    // that a symlink in its place does not create a file elsewhere.
    int fd = -1;
    do {
        fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        failOn(lock_file, errno);
    }
    files::FileDescriptor file(fd);
    // flock rather than fcntl locks: those belong to the process and vanish when any descriptor
    // of the file is closed, and two holders in one process would not exclude each other.
    int locked = -1;
    do {
        locked = ::flock(file.get(), LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            return std::nullopt;
        }
        failOn(lock_file, error);
    }
    return DataDirLock(file.release());
}

void DataDirLock::reset() noexcept {
    if (lock_handle != no_handle) {
        ::close(static_cast<int>(lock_handle));
        lock_handle = no_handle;
    }
}

}  // namespace entrystore
