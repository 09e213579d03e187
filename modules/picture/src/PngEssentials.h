#pragma once

#include <string>
#include <string_view>

// The PNG a panel reads: the signature, the header, the palette and its transparency, the image
// data, and the end. Every other chunk (text, compressed text, colour profiles, animation frames,
// whatever comes after the image) is left out, since the panel shows none of them.
// Throws PictureError when the chunks are not laid out as a PNG's, or when the image data is larger than any encoder makes for the pixels the header
// declares; a file cut short keeps the whole chunks it holds.
std::string pngEssentials(std::string_view bytes);
