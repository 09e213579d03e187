/*
 * Opens, measures and reads files through POSIX descriptors. The constructor checks and measures
 * the descriptor it has opened, not the path, so a file swapped in meanwhile cannot differ from
 * the one read.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "files/FileReader.h"
#include "files/OwnStatus.h"
#include "files/PosixFileDescriptor.h"

namespace fs = std::filesystem;

namespace files {

fs::file_status ownStatus(const fs::path& path, std::error_code& error) {
    return fs::symlink_status(path, error);
}

FileReader::FileReader(fs::path path) : file_path(std::move(path)) {
    // Non-blocking, so that a FIFO in place of the file does not wait for a writer; regular files
    // ignore the flag.
    FileDescriptor file(::open(file_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    // When open fails, fstat is skipped and errno still holds open's reason.
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0) {
        throw fs::filesystem_error("cannot open", file_path, lastError());
    }
    if (!S_ISREG(status.st_mode)) {
        throw fs::filesystem_error("not a file", file_path,
                                   std::make_error_code(std::errc::invalid_argument));
    }
    measured_size = static_cast<std::uintmax_t>(status.st_size);
    // Released only after the last throw: the destructor does not run for a constructor that
    // throws, so until here `file` must do the closing.
    handle = file.release();
}

FileReader::~FileReader() {
    ::close(static_cast<int>(handle));
}

std::size_t FileReader::readSome(char* into, std::size_t most) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle), into, most);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        // A signal may interrupt a read before any byte arrives; that read is simply repeated.
        if (errno != EINTR) {
            throw fs::filesystem_error("cannot read", file_path, lastError());
        }
    }
}

}  // namespace files
