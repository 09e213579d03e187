#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DeclaredSize.h"

namespace picture {

// The bytes a palette whose presence and size the flags give takes: the screen's flags, or a
// frame's.
std::size_t gifPaletteBytes(std::uint32_t flags);

// Where the screen of a GIF and its palette end.
std::size_t gifScreenEnd(std::string_view bytes);

// Where a GIF's first frame descriptor is, past the screen, its palette and the extensions before
// the frame; `transparency`, when not null, is left the last graphic control extension among them,
// which says which colour of the frame is transparent. Throws PictureError when no frame follows.
std::size_t gifFirstFrameAt(std::string_view bytes, std::string_view* transparency = nullptr);

// The size a GIF's screen and first frame declare. Throws PictureError when there is no frame, or
// the header is cut short or declares no pixels.
DeclaredSize declaredGifSize(std::string_view bytes);

}  // namespace picture
