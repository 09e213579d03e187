#pragma once

#include <string_view>

#include "DecodedPicture.h"
#include "WorkBudget.h"

namespace picture {

// Decodes a PNG with libpng, row by row, once its header has been checked against the bounds:
// grey, RGB, or RGBA with its colours premultiplied by their opacity, eight bits a sample whatever
// the file holds. Only the chunks the panel shows are read, and nothing after the picture's last
// row. Throws PictureError, for a file cut short too, and when decoding spends the budget.
DecodedPicture decodePng(std::string_view bytes, const WorkBudget& budget);

}  // namespace picture
