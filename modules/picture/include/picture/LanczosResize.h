#pragma once

#include <cstdint>

#include "picture/PixelBuffer.h"

namespace picture {

// Resizes a picture of width × height pixels of `bands` interleaved 8-bit channels, rows packed
// without padding, to out_width × out_height with a three-lobe Lanczos filter, each axis on its
// own. On an axis that shrinks the filter widens by the same factor, so every source pixel counts
// and nothing aliases; beyond the edges the edge pixels repeat.
PixelBuffer lanczosResize(const std::uint8_t* pixels, int width, int height, int bands,
                          int out_width, int out_height);

}  // namespace picture
