#pragma once

#include <cstdint>
#include <string_view>

#include "DeclaredSize.h"

namespace picture {

// What a PNG's IHDR chunk declares, read from the chunk's 13 bytes of data. A header cut short
// reads as one of no pixels.
struct PngHeader {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint32_t depth = 0;
    std::uint32_t colour = 0;
    bool interlaced = false;

    // Samples a pixel: grey, grey and opacity, RGB, RGBA; a palette index is one.
    std::uint64_t channels() const;
    bool hasOpacity() const;
};

PngHeader readPngHeader(std::string_view data);

// The size a PNG file's header declares. Throws PictureError when the header chunk does not come
// first, is cut short or declares no pixels.
DeclaredSize declaredPngSize(std::string_view bytes);

}  // namespace picture
