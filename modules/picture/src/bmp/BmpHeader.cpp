#include "BmpHeader.h"

#include <cstdlib>

#include "ByteReader.h"
#include "picture/PictureBounds.h"
#include "picture/PictureError.h"

namespace picture {

namespace {

constexpr std::uint32_t rle8 = 1;
constexpr std::uint32_t rle4 = 2;
// Qt's picture of an indexed or low-depth BMP is copied into four bytes per pixel, the layout the
// Lanczos step reads.
constexpr std::uint64_t indexed_then_copied = 1 + 4;

}  // namespace

BmpHeader readBmpHeader(std::string_view bytes) {
    BmpHeader header;
    header.pixels_at = littleEndian32(bytes, 10);
    const std::uint32_t header_bytes = littleEndian32(bytes, 14);
    if (header_bytes == 12) {
        header.oldest = true;
        header.width = littleEndian16(bytes, 18);
        header.height = littleEndian16(bytes, 20);
        return header;
    }
    header.width = static_cast<std::int32_t>(littleEndian32(bytes, 18));
    header.height = static_cast<std::int32_t>(littleEndian32(bytes, 22));
    // Headers shorter than the 40 bytes of the later ones have no compression either.
    const std::uint32_t compression = header_bytes < 40 ? 0 : littleEndian32(bytes, 30);
    header.run_length = compression == rle8 || compression == rle4;
    return header;
}

DeclaredSize declaredBmpSize(std::string_view bytes) {
    const BmpHeader header = readBmpHeader(bytes);
    if (header.oldest) {
        return withPixels({static_cast<std::uint64_t>(header.width),
                           static_cast<std::uint64_t>(header.height), indexed_then_copied},
                          "BMP");
    }
    if (header.width <= 0 || header.height == 0 || header.height == INT32_MIN) {
        throw PictureError("BMP: the header declares no pixels");
    }
    return withPixels({static_cast<std::uint64_t>(header.width),
                       static_cast<std::uint64_t>(std::abs(header.height)), indexed_then_copied,
                       header.run_length ? most_run_length_bmp_pixels : most_whole_pixels},
                      "BMP");
}

}  // namespace picture
