#pragma once

#include <cstdint>

#include "picture/PictureBounds.h"

namespace picture {

// What a picture's header declares, read before any decoder sees the file: its size, how many
// bytes per pixel decoding holds at once (Qt's picture of it, and the copy in the layout the
// Lanczos step reads when Qt's can't be converted in place), and the most pixels its kind may
// have, which is lower where each pixel costs more to decode. Each format's header reader
// (png/PngHeader.h, gif/GifHeader.h, bmp/BmpHeader.h) makes one.
struct DeclaredSize {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t bytes_per_pixel = 0;
    std::uint64_t most_pixels = most_whole_pixels;
};

// The size, unless it has no pixels: then throws PictureError, as for a header cut short.
DeclaredSize withPixels(DeclaredSize size, const char* format);

// Throws PictureError when the picture has more than its kind's most pixels, or when holding it
// takes more than most_whole_bytes.
void refusePastBounds(const DeclaredSize& size, const char* format);

}  // namespace picture
