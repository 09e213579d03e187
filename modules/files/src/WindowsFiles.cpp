/*
 * Opens, measures and reads files through Windows handles, and tells links apart by their
 * attributes. The handle stays with a FileHandle until the constructor can no longer throw, then
 * belongs to the FileReader, whose destructor closes it.
 */
#include <windows.h>

#include <algorithm>
#include <utility>

#include "files/FileReader.h"
#include "files/OwnStatus.h"
#include "files/WindowsFileHandle.h"

namespace fs = std::filesystem;

namespace files {

// mingw-w64's std::filesystem reads no link as a link; its symlink_status follows them all.
fs::file_status ownStatus(const fs::path& path, std::error_code& error) {
    // The attributes are those of the link itself, not of its target. When they cannot be had,
    // fs::status below reports the error.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        error.clear();
        return fs::file_status(fs::file_type::symlink);
    }
    return fs::status(path, error);
}

FileReader::FileReader(fs::path path) : file_path(std::move(path)) {
    // FILE_SHARE_DELETE is what lets a save rename its new file over this one meanwhile.
    FileHandle file(CreateFileW(file_path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        throw fs::filesystem_error("cannot open", file_path, lastError());
    }
    LARGE_INTEGER size{};
    // Pipes and consoles can be opened by name too, but are not of disk type. A folder already
    // fails in CreateFileW, which needs a special flag to open one.
    if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size)) {
        throw fs::filesystem_error("not a file", file_path,
                                   std::make_error_code(std::errc::invalid_argument));
    }
    measured_size = static_cast<std::uintmax_t>(size.QuadPart);
    handle = reinterpret_cast<std::intptr_t>(file.release());
}

FileReader::~FileReader() {
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}

std::size_t FileReader::readSome(char* into, std::size_t most) {
    DWORD got = 0;
    // One call reads at most 1 GiB, so a request for 3 GiB comes back short before the end of the
    // file. Callers have to go on until they get 0 or have enough, as readAll does.
    if (!ReadFile(reinterpret_cast<HANDLE>(handle), into, chunkOf(most), &got, nullptr)) {
        throw fs::filesystem_error("cannot read", file_path, lastError());
    }
    return got;
}

}  // namespace files
