#include "DeclaredSize.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ByteReader.h"
#include "picture/PictureBounds.h"
#include "picture/PictureError.h"

namespace {

// Qt's picture of each, in four bytes per pixel unless said otherwise, converts in place to the
// layout the Lanczos step reads; an indexed or low-depth one is copied into four bytes per pixel.
constexpr std::uint64_t kInPlace = 4;
constexpr std::uint64_t kIndexedThenCopied = 1 + 4;
// Sixteen bits per sample are held as eight bytes per pixel, then copied down to four.
constexpr std::uint64_t kWideThenCopied = 8 + 4;
// Grey is held as one byte per pixel and copied once when its rows are padded.
constexpr std::uint64_t kGreyCopied = 1 + 1;
// A GIF's first frame is drawn on a picture of its whole screen, with a copy kept for the next.
constexpr std::uint64_t kGifCanvas = 4 + 4;

DeclaredSize checked(DeclaredSize size, const char* format) {
    if (size.width == 0 || size.height == 0) {
        throw PictureError(std::string(format) + ": the header is cut short or declares no pixels");
    }
    return size;
}

}  // namespace

DeclaredSize declaredPngSize(std::string_view bytes) {
    // The signature, then the IHDR chunk, which must come first.
    if (bytesAt(bytes, 12, 4) != "IHDR") {
        throw PictureError("PNG: no header chunk");
    }
    const std::uint32_t depth = byteAt(bytes, 24);
    const std::uint32_t colour = byteAt(bytes, 25);
    std::uint64_t bytes_per_pixel = kIndexedThenCopied;
    if (depth == 16) {
        bytes_per_pixel = kWideThenCopied;
    } else if (depth == 8 && (colour == 2 || colour == 6)) {
        bytes_per_pixel = kInPlace;
    } else if (depth == 8 && colour == 0) {
        bytes_per_pixel = kGreyCopied;
    }
    return checked({bigEndian32(bytes, 16), bigEndian32(bytes, 20), bytes_per_pixel}, "PNG");
}

DeclaredSize declaredGifSize(std::string_view bytes) {
    DeclaredSize size{littleEndian16(bytes, 6), littleEndian16(bytes, 8), kGifCanvas};
    const std::uint32_t flags = byteAt(bytes, 10);
    std::size_t at = 13 + ((flags & 0x80) != 0 ? 3u << ((flags & 7) + 1) : 0);
    // Extensions come before the first frame; each is a label and sub-blocks up to an empty one.
    while (at < bytes.size() && byteAt(bytes, at) == 0x21) {
        at += 2;
        while (at < bytes.size() && byteAt(bytes, at) != 0) {
            at += byteAt(bytes, at) + 1;
        }
        ++at;
    }
    if (byteAt(bytes, at) != 0x2C) {
        throw PictureError("GIF: no frame");
    }
    // A frame reaching past the screen widens the picture it is drawn on.
    size.width = std::max<std::uint64_t>(
        size.width, littleEndian16(bytes, at + 1) + littleEndian16(bytes, at + 5));
    size.height = std::max<std::uint64_t>(
        size.height, littleEndian16(bytes, at + 3) + littleEndian16(bytes, at + 7));
    return checked(size, "GIF");
}

DeclaredSize declaredBmpSize(std::string_view bytes) {
    if (littleEndian32(bytes, 14) == 12) {
        return checked({littleEndian16(bytes, 18), littleEndian16(bytes, 20), kIndexedThenCopied},
                       "BMP");
    }
    // A negative height means rows stored top down.
    const auto height = static_cast<std::int32_t>(littleEndian32(bytes, 22));
    const auto width = static_cast<std::int32_t>(littleEndian32(bytes, 18));
    if (width <= 0 || height == 0 || height == INT32_MIN) {
        throw PictureError("BMP: the header declares no pixels");
    }
    return checked({static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(std::abs(height)),
                    kIndexedThenCopied},
                   "BMP");
}

void refusePastBounds(const DeclaredSize& size, std::uint64_t most_pixels, const char* format) {
    const std::uint64_t pixels = size.width * size.height;
    if (pixels > most_pixels || pixels * size.bytes_per_pixel > kMostWholeBytes) {
        throw PictureError(std::string(format) + ": " + std::to_string(size.width) + " x " +
                           std::to_string(size.height) + " pixels is past the bound");
    }
}
