#pragma once

#include <filesystem>

// Makes `folder` one the program can run in: it reads resources/icon/icon.png relative to its
// working folder and keeps its collection beside it. The icon is copied from `icon` on first use,
// or when the copy there is empty; a user's own icon and collection are never touched. Throws
// std::filesystem::filesystem_error when the folder cannot be made or the icon not copied.
void prepareUserFolder(const std::filesystem::path& folder, const std::filesystem::path& icon);
