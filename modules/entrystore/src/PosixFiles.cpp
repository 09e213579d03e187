#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "PlatformFiles.h"
#include "entrystore/EntryFile.h"

namespace fs = std::filesystem;

namespace {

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
    int take() {
        const int taken = fd;
        fd = -1;
        return taken;
    }
    // Closing reports write errors some file systems only find then.
    int release() {
        const int result = ::close(fd);
        fd = -1;
        return result;
    }

private:
    int fd;
};

std::error_code lastError() {
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

}  // namespace

std::error_code writeDurably(const fs::path& path, std::string_view bytes) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (file.get() < 0) {
        return lastError();
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return lastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fsync(file.get()) != 0 || file.release() != 0) {
        return lastError();
    }
    return {};
}

std::error_code replaceFile(const fs::path& from, const fs::path& to, const fs::path&) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return lastError();
    }
    return {};
}

fs::file_status ownStatus(const fs::path& path, std::error_code& error) {
    return fs::symlink_status(path, error);
}

bool platformReachesPath(const fs::path&) {
    return true;
}

bool platformAcceptsName(std::string_view) {
    return true;
}

EntryFileReader::EntryFileReader(fs::path path) : file_path(std::move(path)) {
    // Non-blocking, so that a FIFO in place of the file does not wait for a writer; regular files
    // ignore the flag.
    FileDescriptor file(::open(file_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0) {
        throw fs::filesystem_error("cannot open", file_path, lastError());
    }
    if (!S_ISREG(status.st_mode)) {
        throw fs::filesystem_error("not a file", file_path,
                                   std::make_error_code(std::errc::invalid_argument));
    }
    measured_size = static_cast<std::uintmax_t>(status.st_size);
    handle = file.take();
}

EntryFileReader::~EntryFileReader() {
    ::close(static_cast<int>(handle));
}

std::size_t EntryFileReader::readSome(char* into, std::size_t most) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle), into, most);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        if (errno != EINTR) {
            throw fs::filesystem_error("cannot read", file_path, lastError());
        }
    }
}
