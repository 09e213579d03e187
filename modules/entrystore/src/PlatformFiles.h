#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace entrystore {

// The file operations whose Windows form differs from the POSIX one; PosixFiles.cpp and
// WindowsFiles.cpp each give one form.

// Creates `path` (which must not exist), writes `bytes` and flushes them to the disk before
// returning, so that a rename that follows can never publish an empty or partial file.
std::error_code writeDurably(const std::filesystem::path& path, std::string_view bytes);

// Renames `from` over `to`: a reader sees the old file or the new one. Goes ahead while an
// files::FileReader holds `to` open; where the system refuses that, `to` is first renamed to
// `aside` (a free name that removeStaleTemporaries clears) and removed after.
std::error_code replaceFile(const std::filesystem::path& from, const std::filesystem::path& to,
                            const std::filesystem::path& aside);

// False where this platform cannot reach a file at `path` (made absolute first): on Windows a path
// of MAX_PATH characters or more, which neither the system's own calls nor mingw-w64's directory
// reading take.
bool platformReachesPath(const std::filesystem::path& path);

// False for names this platform's file system cannot hold as they are.
bool platformAcceptsName(std::string_view name);

}  // namespace entrystore
