#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "picture/PixelBuffer.h"

namespace picture {

// The largest of 1, 2, 4 and 8 that a width × height picture may be divided by while decoding and
// still keep both sides at least least_side; larger, up to 8, when the divided picture would
// still hold more than most_pixels.
int jpegShrinkFactor(std::uint64_t width, std::uint64_t height, int least_side,
                     std::uint64_t most_pixels);

// Decodes a JPEG to 8-bit samples, divided while decoding by jpegShrinkFactor: one band for grey,
// three for RGB and four for CMYK (stored plainly, whatever the file's convention), with no
// orientation tag or colour profile applied. A file cut short keeps what was decoded before the
// cut. Throws PictureError when the bytes are no JPEG that can be decoded, or when its header
// declares more than the bounds of PictureBounds.h allow.
PixelBuffer decodeJpeg(std::string_view bytes, int least_side);

// Encodes 8-bit samples of one, three or four bands (grey, RGB or CMYK) as a baseline JPEG at
// quality 75 with 4:2:0 chroma subsampling and no metadata. Throws PictureError on failure.
std::string encodeJpeg(const PixelBuffer& picture);

}  // namespace picture
