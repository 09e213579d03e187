#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

// The file operations whose Windows form differs from the POSIX one; PosixFiles.cpp and
// WindowsFiles.cpp each give one form.

// Creates `path` (which must not exist), writes `bytes` and flushes them to the disk before
// returning, so that a rename that follows can never publish an empty or partial file.
std::error_code writeDurably(const std::filesystem::path& path, std::string_view bytes);

// Renames `from` over `to` in one step: a reader sees the old file or the new one. Goes ahead while
// readEntryFile holds `to` open.
std::error_code replaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

// False for names this platform's file system cannot hold as they are.
bool platformAcceptsName(std::string_view name);
