#pragma once

#include <string_view>

#include "DecodedPicture.h"
#include "PictureFormat.h"

namespace picture {

// Decodes a GIF (its first frame) or a BMP with Qt's own reader for that format alone, once
// its header has been checked against the bounds. Throws PictureError.
DecodedPicture decodeWithQt(std::string_view bytes, PictureFormat format);

}  // namespace picture
