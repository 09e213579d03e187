#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/PanelPicture.h"

namespace picture {

// Three bands out of four for `count` pixels: the fourth dropped, or, for colours premultiplied by
// their opacity, laid onto the backdrop, rounded so that a white backdrop adds exactly the
// transparency.
void flattenRow(const std::uint8_t* four, std::size_t count, bool premultiplied, Backdrop backdrop,
                std::uint8_t* three);

}  // namespace picture
