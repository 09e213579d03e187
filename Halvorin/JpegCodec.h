#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "LanczosResize.h"

// Whether the bytes open the way every JPEG file does.
bool looksLikeJpeg(std::string_view bytes);

// The largest of 1, 2, 4 and 8 that a width × height picture may be divided by while decoding and
// still keep both sides at least least_side.
int jpegShrinkFactor(int width, int height, int least_side);

// Decodes a JPEG to 8-bit samples, divided while decoding by jpegShrinkFactor: one band for grey,
// three for RGB and four for CMYK (stored plainly, whatever the file's convention), with no
// orientation tag or colour profile applied. A file cut short keeps what was decoded before the
// cut. Returns nothing when the decoded picture would take more than most_bytes. Throws
// PictureError when the bytes are no JPEG that can be decoded.
std::optional<PixelBuffer> decodeJpeg(std::string_view bytes, int least_side,
                                      std::size_t most_bytes);

// Encodes 8-bit samples of one, three or four bands (grey, RGB or CMYK) as a baseline JPEG at
// quality 75 with 4:2:0 chroma subsampling and no metadata. Throws PictureError on failure.
std::string encodeJpeg(const PixelBuffer& picture);
