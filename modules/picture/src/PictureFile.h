#pragma once

#include <cstddef>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>

#include "files/FileReader.h"
#include "picture/PictureError.h"

namespace picture {

// A picture file opened for rendering, and what was read of it before its format is known: all of
// a small one, and of a large one its first 64 KiB, which hold a JPEG's header and what libjpeg
// takes first; the rest is read as decoding goes, or whole by readAll.
struct PictureFile {
    // Throws PictureError for a file larger than any picture the collection holds, and
    // std::filesystem::filesystem_error when it can't be read.
    explicit PictureFile(const std::filesystem::path& path);

    // True when `head` is all of the file.
    bool whole() const { return head.size() >= size; }
    // Every byte of the file, the head first.
    std::string readAll() { return reader.readAll(std::move(head)); }

    files::FileReader reader;
    std::size_t size = 0;
    std::string head;
};

// What `render` returns, with a decoder running out of memory, however well the bounds hold, and a
// file that can't be read turned into PictureError: the picture then shows the placeholder, and
// the program goes on.
template <typename Render>
auto orPictureError(const Render& render) -> decltype(render()) {
    try {
        return render();
    } catch (const std::bad_alloc&) {
        throw PictureError("out of memory while decoding the picture");
    } catch (const std::length_error&) {
        throw PictureError("the picture needs a buffer larger than any");
    } catch (const std::filesystem::filesystem_error& error) {
        throw PictureError(error.what());
    }
}

}  // namespace picture
