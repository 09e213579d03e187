#pragma once

#include <cstdint>
#include <string_view>

#include "DeclaredSize.h"

namespace picture {

// What a BMP's headers declare. A header cut short reads as one of no pixels.
struct BmpHeader {
    // The oldest header, of 12 bytes, has sides of 16 bits and no compression; the later ones
    // have signed sides of 32 bits, a negative height meaning rows stored top down.
    bool oldest = false;
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool run_length = false;
    // Where the pixels start in the file.
    std::uint64_t pixels_at = 0;
};

BmpHeader readBmpHeader(std::string_view bytes);

// The size a BMP's header declares. Throws PictureError when it declares no pixels.
DeclaredSize declaredBmpSize(std::string_view bytes);

}  // namespace picture
