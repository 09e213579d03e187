#include <windows.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "PlatformFiles.h"
#include "WindowsNames.h"
#include "files/WindowsFileHandle.h"

namespace fs = std::filesystem;

namespace entrystore {

using files::chunkOf;
using files::FileHandle;
using files::lastError;

namespace {

bool isDirectory(const fs::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Another program (a virus scanner, the search indexer) may hold the file for a moment without
// allowing a replace; those refusals pass.
bool mayPass(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
           error == ERROR_LOCK_VIOLATION;
}

// Windows 10's rename with POSIX semantics replaces a file that a reader holds open (having allowed
// its deletion) in one step, the reader keeping the old file. Not every file system has it.
// FileRenameInfoEx, which mingw-w64's headers declare only for a later _WIN32_WINNT.
constexpr auto file_rename_info_ex =
    static_cast<FILE_INFO_BY_HANDLE_CLASS>(FileIdExtdDirectoryRestartInfo + 2);

bool renameOverOpenFile(const fs::path& from, const fs::path& to) {
    FileHandle source(CreateFileW(from.c_str(), DELETE | SYNCHRONIZE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!source.valid()) {
        return false;
    }
    const std::wstring target = fs::absolute(to).wstring();
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + (target.size() + 1) * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::copy(target.begin(), target.end(), info->FileName);
    info->FileName[target.size()] = L'\0';
    return SetFileInformationByHandle(source.get(), file_rename_info_ex, info,
                                      static_cast<DWORD>(buffer.size())) != 0;
}

}  // namespace

std::error_code writeDurably(const fs::path& path, std::string_view bytes) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        return lastError();
    }
    while (!bytes.empty()) {
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data(), chunkOf(bytes.size()), &written, nullptr)) {
            return lastError();
        }
        bytes.remove_prefix(written);
    }
    if (!FlushFileBuffers(file.get()) || !file.close()) {
        return lastError();
    }
    return {};
}

std::error_code replaceFile(const fs::path& from, const fs::path& to, const fs::path& aside) {
    constexpr DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    constexpr auto pause = std::chrono::milliseconds(20);
    constexpr int attempts = 100;
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), flags)) {
            return {};
        }
        const std::error_code error = lastError();
        if (!mayPass(static_cast<DWORD>(error.value())) || isDirectory(to)) {
            return error;
        }
        if (renameOverOpenFile(from, to)) {
            return {};
        }
        // Without it Windows will not replace a file that is open, not even for a reader that
        // allows its deletion; it does let such a file be renamed, which frees the name for the new
        // one. A reader keeps the old file whole. The two renames are not one step: a query between
        // them finds the file missing, as it would before the first save.
        if (MoveFileExW(to.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) {
            if (MoveFileExW(from.c_str(), to.c_str(), flags)) {
                DeleteFileW(aside.c_str());  // or at the next save, once the reader is done
                return {};
            }
            MoveFileExW(aside.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
        }
        if (attempt == attempts) {
            return error;
        }
        std::this_thread::sleep_for(pause);
    }
}

bool platformReachesPath(const fs::path& path) {
    std::error_code unknown;
    const fs::path absolute = fs::absolute(path, unknown);
    return !unknown && absolute.native().size() < MAX_PATH;
}

bool platformAcceptsName(std::string_view name) {
    return isWindowsFileName(name);
}

}  // namespace entrystore
