#pragma once

#include <cstdint>
#include <vector>

#include "LosslessBitReader.h"

namespace picture {

// One of the small images a lossless WebP stream stores about its picture (transform data, the
// map of prefix-code groups), coded with one group of prefix codes, LZ77 copies and a colour
// cache. Its pixels come back as ARGB, a row after another. The caller bounds width × height:
// that many pixels are allocated before any is read. Throws PictureError for a stream cut short
// or a copy from before the first pixel or past the last.
std::vector<std::uint32_t> readEntropyCodedImage(LosslessBitReader& bits, std::uint32_t width,
                                                 std::uint32_t height);

// The colour cache's size in bits, 0 when there is none.
int readColourCacheBits(LosslessBitReader& bits);

}  // namespace picture
