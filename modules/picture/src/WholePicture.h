#pragma once

#include <functional>
#include <string_view>

#include "DecodedPicture.h"
#include "PictureFormat.h"
#include "WorkBudget.h"

namespace picture {

// The format the bytes open with. Throws PictureError when they are no picture of a format the
// panel shows.
PictureFormat recognisedPicture(std::string_view bytes);

// How a WebP, the one format scaled while it is decoded, is decoded for the result at hand.
using WebpDecoding = std::function<DecodedPicture(std::string_view bytes)>;

// Every format but JPEG (whose rows go to the Lanczos step as they are decoded) decoded whole by
// its own unit: PNG by libpng, GIF and BMP by Qt's reader for each, WebP by `webp`. Throws
// PictureError, for a JPEG too.
DecodedPicture decodeWhole(std::string_view bytes, PictureFormat format, const WebpDecoding& webp,
                           const WorkBudget& budget);

}  // namespace picture
