#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <QImage>

#include "picture/LanczosResize.h"
#include "picture/PictureError.h"

namespace picture {

// The colour transparent parts of a picture are laid onto.
struct Backdrop {
    std::uint8_t red = 255;
    std::uint8_t green = 255;
    std::uint8_t blue = 255;
};

// Turns a picture file's bytes into a JPEG of exactly side × side pixels, resampled with a Lanczos
// filter and ignoring the aspect ratio. The format is recognised by content and must be one the web
// serves photos in: JPEG, PNG, GIF (its first frame), WebP or BMP. The pixels are taken as stored:
// no orientation tag or colour profile is applied. Transparency is flattened onto `backdrop`, white
// unless given, since JPEG has none. Throws PictureError when the bytes are in no such format,
// can't be decoded or encoded, or declare a picture past the bounds of PictureBounds.h.
std::string renderPanelJpeg(std::string_view picture_bytes, int side, Backdrop backdrop = {});

// renderPanelJpeg for the picture file at `path`, which must be a regular file (a symbolic link to
// one counts) of at most PictureBounds.h's most_file_bytes. A large JPEG is read a piece at a time
// and only as far as its decoding goes; any other picture is read whole first. Throws PictureError
// as renderPanelJpeg does, and when the file can't be read or changes while it is.
std::string renderPanelJpegOfFile(const std::filesystem::path& path, int side,
                                  Backdrop backdrop = {});

// Makes panels one after another as renderPanelJpeg and renderPanelJpegOfFile do, keeping what
// resizing one leaves for the next (see ResizeMemory): the window makes all of its panels with
// one. One thread at a time.
class PanelMaker {
public:
    std::string renderPanelJpeg(std::string_view picture_bytes, int side, Backdrop backdrop = {});
    // Where `decoded` is given, it is left the picture as it was decoded, for what else is made
    // of the same file without decoding it again (the window's icon): its pixels as stored,
    // transparency kept. It is left null for a JPEG, which is decoded a row at a time and often at
    // a reduced scale; a WebP may be decoded at a reduced scale too, never below twice `side`.
    std::string renderPanelJpegOfFile(const std::filesystem::path& path, int side,
                                      Backdrop backdrop = {}, QImage* decoded = nullptr);

private:
    ResizeMemory memory;
};

}  // namespace picture
