#pragma once

#include <QImage>

#include "DecodedPicture.h"

namespace picture {

// A copy of the decoded pixels as a QImage of the same samples.
QImage imageOf(const DecodedPicture& picture);

}  // namespace picture
