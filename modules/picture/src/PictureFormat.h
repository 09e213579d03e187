#pragma once

#include <optional>
#include <string_view>

namespace picture {

// The formats websites serve photos in, the only ones a panel shows.
enum class PictureFormat { jpeg, png, gif, webp, bmp };

// The format whose signature the bytes open with, or none: an SVG, a PDF, a TIFF and every other
// kind of file are no picture here, however well some library could read them.
std::optional<PictureFormat> recognisePicture(std::string_view bytes);

}  // namespace picture
