#pragma once

#include <cstdint>
#include <vector>

namespace picture {

// An 8-bit picture in memory, channels interleaved, rows packed without padding.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    int bands = 0;
    std::vector<std::uint8_t> pixels;
};

}  // namespace picture
