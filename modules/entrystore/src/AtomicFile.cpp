/*
 * Saves a file by writing its bytes under a hidden temporary name in the target's own directory,
 * then having the platform layer rename it into place. temporaryPathFor builds these names and
 * isTemporaryName recognises them, so a change to the pattern must reach both. saveEntry sweeps
 * leftovers before its own writes; a sweep during another writer's save could delete the file
 * being written.
 */
#include "AtomicFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "PlatformFiles.h"
#include "files/OwnStatus.h"

#include "text/Ascii.h"

namespace fs = std::filesystem;

using text::isLowerHexDigit;

namespace entrystore {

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

bool isTemporaryName(std::string_view name) {
    // The shortest match takes 1 + 5 + 16 = 22 bytes, and the check keeps the subtractions below
    // from wrapping around.
    if (name.size() < 1 + temporary_marker.size() + suffix_digits || name.front() != '.') {
        return false;
    }
    const std::string_view suffix = name.substr(name.size() - suffix_digits);
    const std::string_view marker =
        name.substr(name.size() - suffix_digits - temporary_marker.size(), temporary_marker.size());
    return marker == temporary_marker &&
           std::all_of(suffix.begin(), suffix.end(), [](char c) { return isLowerHexDigit(c); });
}

// Swallows the removal's own error, so that callers can still throw the write or rename error that
// led here.
void discard(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

}  // namespace

fs::path temporaryPathFor(const fs::path& target) {
    const std::string name = "." + target.filename().u8string() + std::string(temporary_marker);
    return target.parent_path() / fs::u8path(name + randomSuffix());
}

void replaceFileAtomically(const fs::path& target, std::string_view bytes) {
    const fs::path temporary = temporaryPathFor(target);
    if (const std::error_code error = writeDurably(temporary, bytes)) {
        discard(temporary);
        throw fs::filesystem_error("cannot write", temporary, error);
    }
    // The third path has a fresh suffix in the same pattern, so a file left there is recognised by
    // a later sweep.
    if (const std::error_code renamed = replaceFile(temporary, target, temporaryPathFor(target))) {
        discard(temporary);
        throw fs::filesystem_error("cannot replace", temporary, target, renamed);
    }
}

void removeStaleTemporaries(const fs::path& directory) {
    // Gathered first, since whether a directory iterator notices removals made during its walk is
    // unspecified.
    std::vector<fs::path> stale;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        std::error_code ignored;
        if (fs::is_regular_file(files::ownStatus(entry.path(), ignored)) &&
            isTemporaryName(entry.path().filename().u8string())) {
            stale.push_back(entry.path());
        }
    }
    // One a reader still holds may refuse to go (on Windows); the next save tries again.
    for (const fs::path& path : stale) {
        discard(path);
    }
}

}  // namespace entrystore
