#pragma once

#include <cstdint>
#include <vector>

// An 8-bit picture in memory, channels interleaved.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    int bands = 0;
    std::vector<std::uint8_t> pixels;
};

// Stretches the picture to width × height with a three-lobe Lanczos filter, each axis on its own.
// Only meant for axes that grow: the image library reduces with the same filter but enlarges with a
// cubic.
PixelBuffer lanczosUpscale(const PixelBuffer& in, int width, int height);
