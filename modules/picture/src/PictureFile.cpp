/*
 * Opens a picture file, refusing one past the size bound before any read, and fills `head` from
 * its start.
 */
#include "PictureFile.h"

#include <algorithm>

#include "picture/PictureBounds.h"

namespace picture {

namespace {

constexpr std::size_t head_bytes = 64u << 10;

// Up to `most` bytes, fewer only at the end of the file.
std::size_t readInto(files::FileReader& file, char* into, std::size_t most) {
    std::size_t filled = 0;
    // One read may give fewer bytes than asked; only 0 ends the loop early.
    while (filled < most) {
        const std::size_t got = file.readSome(into + filled, most - filled);
        if (got == 0) {
            break;
        }
        filled += got;
    }
    return filled;
}

}  // namespace

PictureFile::PictureFile(const std::filesystem::path& path) : reader(path) {
    if (reader.size() > most_file_bytes) {
        throw PictureError("larger than any picture the collection holds: " + path.u8string());
    }
    size = static_cast<std::size_t>(reader.size());
    head.resize(std::min(size, head_bytes));
    // Cut to what was read: a file ending early leaves `head` under `size`, so whole() is false.
    head.resize(readInto(reader, head.data(), head.size()));
}

}  // namespace picture
