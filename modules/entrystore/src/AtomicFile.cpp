#include "AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "text/Ascii.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view temporary_marker = ".tmp-";
constexpr std::size_t suffix_digits = 16;

std::string randomSuffix() {
    thread_local std::mt19937_64 random{std::random_device{}()};
    constexpr char hex_digits[] = "0123456789abcdef";
    std::uint64_t bits = random();
    std::string suffix;
    for (std::size_t i = 0; i < suffix_digits; ++i) {
        suffix.push_back(hex_digits[bits & 0xFu]);
        bits >>= 4;
    }
    return suffix;
}

fs::path temporaryPathFor(const fs::path& target) {
    const std::string name = "." + target.filename().u8string() + std::string(temporary_marker);
    return target.parent_path() / fs::u8path(name + randomSuffix());
}

bool isTemporaryName(std::string_view name) {
    if (name.size() < 1 + temporary_marker.size() + suffix_digits || name.front() != '.') {
        return false;
    }
    const std::string_view suffix = name.substr(name.size() - suffix_digits);
    const std::string_view marker =
        name.substr(name.size() - suffix_digits - temporary_marker.size(), temporary_marker.size());
    return marker == temporary_marker &&
           std::all_of(suffix.begin(), suffix.end(), [](char c) { return isLowerHexDigit(c); });
}

// Wide paths on Windows: a narrow fopen there would read a Chinese entry name in the ANSI code
// page.
std::FILE* openForWriting(const fs::path& path) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wb");
#else
    return std::fopen(path.c_str(), "wb");
#endif
}

// fflush only hands the bytes to the system; without this a crash right after the rename can
// leave an empty or partial file under the final name.
int syncToDisk(std::FILE* file) {
#ifdef _WIN32
    return _commit(_fileno(file));
#else
    return fsync(fileno(file));
#endif
}

int lastError() {
    return errno != 0 ? errno : EIO;
}

// Returns 0, or the errno of the first step that failed.
int writeDurably(const fs::path& path, std::string_view bytes) {
    errno = 0;
    std::FILE* file = openForWriting(path);
    if (file == nullptr) {
        return lastError();
    }
    int error = 0;
    if ((!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) ||
        std::fflush(file) != 0 || syncToDisk(file) != 0) {
        error = lastError();
    }
    if (std::fclose(file) != 0 && error == 0) {
        error = lastError();
    }
    return error;
}

void discard(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

}  // namespace

void replaceFileAtomically(const fs::path& target, std::string_view bytes) {
    const fs::path temporary = temporaryPathFor(target);
    if (const int error = writeDurably(temporary, bytes); error != 0) {
        discard(temporary);
        throw fs::filesystem_error("cannot write", temporary,
                                   std::error_code(error, std::generic_category()));
    }
    std::error_code renamed;
    fs::rename(temporary, target, renamed);
    if (renamed) {
        discard(temporary);
        throw fs::filesystem_error("cannot replace", temporary, target, renamed);
    }
}

void removeStaleTemporaries(const fs::path& directory) {
    std::vector<fs::path> stale;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        if (fs::is_regular_file(entry.symlink_status()) &&
            isTemporaryName(entry.path().filename().u8string())) {
            stale.push_back(entry.path());
        }
    }
    for (const fs::path& path : stale) {
        fs::remove(path);
    }
}
