#include "GifHeader.h"

#include <algorithm>

#include "ByteReader.h"
#include "picture/PictureBounds.h"
#include "picture/PictureError.h"

namespace picture {

namespace {

constexpr std::size_t screen_bytes = 13;
// A GIF's first frame is drawn on a picture of its whole screen, with a copy kept for the next.
constexpr std::uint64_t gif_canvas = 4 + 4;

}  // namespace

std::size_t gifPaletteBytes(std::uint32_t flags) {
    return (flags & 0x80u) != 0 ? 3u << ((flags & 7u) + 1) : 0;
}

std::size_t gifScreenEnd(std::string_view bytes) {
    return screen_bytes + gifPaletteBytes(byteAt(bytes, 10));
}

std::size_t gifFirstFrameAt(std::string_view bytes, std::string_view* transparency) {
    std::size_t at = gifScreenEnd(bytes);
    // Extensions come before the first frame; each is a label and sub-blocks up to an empty one.
    while (at < bytes.size() && byteAt(bytes, at) == 0x21) {
        const std::size_t extension = at;
        at += 2;
        while (at < bytes.size() && byteAt(bytes, at) != 0) {
            at += byteAt(bytes, at) + 1;
        }
        ++at;
        if (transparency != nullptr && byteAt(bytes, extension + 1) == 0xF9) {
            *transparency = bytesAt(bytes, extension, at - extension);
        }
    }
    if (byteAt(bytes, at) != 0x2C) {
        throw PictureError("GIF: no frame");
    }
    return at;
}

DeclaredSize declaredGifSize(std::string_view bytes) {
    DeclaredSize size{littleEndian16(bytes, 6), littleEndian16(bytes, 8), gif_canvas,
                      most_gif_pixels};
    const std::size_t at = gifFirstFrameAt(bytes);
    // A frame reaching past the screen widens the picture it is drawn on.
    size.width = std::max<std::uint64_t>(
        size.width, littleEndian16(bytes, at + 1) + littleEndian16(bytes, at + 5));
    size.height = std::max<std::uint64_t>(
        size.height, littleEndian16(bytes, at + 3) + littleEndian16(bytes, at + 7));
    return withPixels(size, "GIF");
}

}  // namespace picture
