#pragma once

#include "picture/PanelPicture.h"
#include "picture/PixelBuffer.h"

namespace picture {

// Three bands out of four: the fourth dropped, or, for colours premultiplied by their opacity,
// laid onto the backdrop, rounded so that a white backdrop adds exactly the transparency.
PixelBuffer toRgb(const PixelBuffer& four, bool premultiplied, Backdrop backdrop);

}  // namespace picture
