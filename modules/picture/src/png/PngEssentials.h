#pragma once

#include <string_view>
#include <vector>

namespace picture {

// The PNG a panel reads: the signature, the header, the palette and its transparency, the image
// data, and the end. Every other chunk (text, compressed text, colour profiles, animation frames,
// whatever comes after the image) is left out, since the panel shows none of them.
// Throws PictureError when the chunks are not laid out as a PNG's, or when the image data is larger
// than any encoder makes for the pixels the header declares; a file cut short keeps the whole
// chunks it holds. The chunks are views of the bytes, in the order a reader takes them, and the end
// a constant.
std::vector<std::string_view> pngEssentials(std::string_view bytes);

}  // namespace picture
