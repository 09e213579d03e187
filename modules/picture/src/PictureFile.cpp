#include "picture/PictureFile.h"

#include <fstream>
#include <system_error>

#include "picture/PictureBounds.h"

std::string readPictureFile(const std::filesystem::path& path) {
    std::error_code failed;
    if (!std::filesystem::is_regular_file(path, failed)) {
        throw PictureError("not a file: " + path.u8string());
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size < 0) {
        throw PictureError("cannot read " + path.u8string());
    }
    if (static_cast<std::uintmax_t>(size) > most_file_bytes) {
        throw PictureError("larger than any picture the collection holds: " + path.u8string());
    }
    std::string content(static_cast<std::size_t>(size), '\0');
    if (!in.seekg(0) || !in.read(content.data(), size)) {
        throw PictureError("cannot read " + path.u8string());
    }
    return content;
}
