#include "PngHeader.h"

#include <algorithm>

#include "ByteReader.h"
#include "picture/PictureError.h"

namespace picture {

namespace {

// libpng writes a PNG's rows, at most four bytes a pixel whatever the file holds, straight into
// the buffer the Lanczos step reads. Reading them costs what their samples inflate to besides,
// which is counted as held too: sixteen-bit samples then keep to what Qt's picture of them allowed.
constexpr std::uint64_t png_rows = 4;
// Opacity costs a PNG a pass that multiplies the colours by it and a fourth band through the
// Lanczos step: about half as much again as the rows themselves, counted as held so that an 8-bit
// RGBA picture keeps to about 1830 x 1830, near what the costliest RGB one takes at 2048 x 2048.
constexpr std::uint64_t png_opacity = 2;

// The signature, the chunk's length and its type come before the header's data.
constexpr std::size_t header_data_at = 16;

}  // namespace

std::uint64_t PngHeader::channels() const {
    return colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
}

bool PngHeader::hasOpacity() const {
    return colour == 4 || colour == 6;
}

PngHeader readPngHeader(std::string_view data) {
    return {bigEndian32(data, 0), bigEndian32(data, 4), byteAt(data, 8), byteAt(data, 9),
            byteAt(data, 12) != 0};
}

DeclaredSize declaredPngSize(std::string_view bytes) {
    // The signature, then the IHDR chunk, which must come first.
    if (bytesAt(bytes, 12, 4) != "IHDR") {
        throw PictureError("PNG: no header chunk");
    }
    const PngHeader header = readPngHeader(bytesAt(bytes, header_data_at, 13));
    const std::uint64_t inflated = std::max<std::uint64_t>(1, header.channels() * header.depth / 8);
    const std::uint64_t opacity = header.hasOpacity() ? png_opacity : 0;
    return withPixels({header.width, header.height, png_rows + inflated + opacity}, "PNG");
}

}  // namespace picture
