/*
 * Writes and renames files with plain POSIX calls, returning failures as error codes for
 * replaceFileAtomically to throw. That caller runs writeDurably first and replaceFile only once it
 * has succeeded. Both platform checks accept everything here.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "PlatformFiles.h"
#include "files/PosixFileDescriptor.h"

namespace fs = std::filesystem;

namespace entrystore {

using files::FileDescriptor;
using files::lastError;

std::error_code writeDurably(const fs::path& path, std::string_view bytes) {
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (file.get() < 0) {
        return lastError();
    }
    // One call may take fewer bytes than offered: if 4 of 10 are taken, the next pass offers the
    // other 6.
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
    // Closing can report a write error too, so it must succeed before the rename.
    if (::fsync(file.get()) != 0 || file.close() != 0) {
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

bool platformReachesPath(const fs::path&) {
    return true;
}

bool platformAcceptsName(std::string_view) {
    return true;
}

}  // namespace entrystore
