#pragma once

#include <string_view>

#include "DecodedPicture.h"
#include "WorkBudget.h"

namespace picture {

// Decodes a still WebP with libwebp, scaled while decoding to at most most_side on an axis that
// is longer, once its header has been checked against the bounds. Throws PictureError, also when
// decoding spends the budget; an animated WebP is one it can't decode.
DecodedPicture decodeWebp(std::string_view bytes, int most_side, const WorkBudget& budget);
// decodeWebp scaled to width × height, or the picture's own size on an axis where it is smaller:
// for a result the size of a screen, libwebp's own scaling is the whole resample, since decoding
// whole and then resampling would cost a picture at the bounds more than any picture may.
DecodedPicture decodeWebpAt(std::string_view bytes, int width, int height,
                            const WorkBudget& budget);

}  // namespace picture
