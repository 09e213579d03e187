#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace picture
