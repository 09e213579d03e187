#include "LosslessWebpHeader.h"

#include <algorithm>
#include <string>

#include "ByteReader.h"
#include "EntropyCodedImage.h"
#include "LosslessBitReader.h"
#include "picture/PictureBounds.h"
#include "picture/PictureError.h"

namespace picture {

namespace {

constexpr std::uint32_t signature = 0x2f;
constexpr std::size_t riff_header_bytes = 12;
constexpr std::size_t chunk_header_bytes = 8;
constexpr std::uint32_t lossless_alpha = 1;

enum Transform : std::uint32_t { predictor, cross_colour, subtract_green, colour_indexing };

std::uint32_t blocks(std::uint32_t length, std::uint32_t block_bits) {
    return (length + (1u << block_bits) - 1) >> block_bits;
}

// A palette of a few colours packs 2, 4 or 8 pixels into one.
std::uint32_t bundleBits(std::uint32_t colours) {
    return colours <= 2 ? 3 : colours <= 4 ? 2 : colours <= 16 ? 1 : 0;
}

void refusePast(std::uint64_t pixels, std::uint64_t most) {
    if (pixels == 0 || pixels > most) {
        throw PictureError("WebP: a lossless stream of " + std::to_string(pixels) +
                           " pixels is past the bound");
    }
}

// Every transform's data is an image of its own, to be read through to find where the next
// starts; each transform may come once, which bounds how much of them there can be. A palette
// narrows the picture that the transforms after it and the pixels are coded at.
std::uint32_t codedWidthAfterTransforms(LosslessBitReader& bits, std::uint32_t width,
                                        std::uint32_t height) {
    std::uint32_t seen = 0;
    while (bits.read(1) == 1) {
        const std::uint32_t transform = bits.read(2);
        if ((seen >> transform & 1u) != 0) {
            throw PictureError("WebP: a lossless stream repeats a transform");
        }
        seen |= 1u << transform;
        if (transform == colour_indexing) {
            const std::uint32_t colours = bits.read(8) + 1;
            readEntropyCodedImage(bits, colours, 1);
            width = blocks(width, bundleBits(colours));
        } else if (transform != subtract_green) {
            const std::uint32_t block_bits = bits.read(3) + 2;
            readEntropyCodedImage(bits, blocks(width, block_bits), blocks(height, block_bits));
        }
    }
    return width;
}

// The groups each row of the map uses, summed over the rows, counted with a mark for each group:
// the row it was last seen in.
std::uint64_t rowUses(const std::vector<std::uint32_t>& map, std::uint32_t map_width,
                      std::uint32_t groups) {
    std::vector<std::uint32_t> seen_in(groups, 0);
    std::uint64_t uses = 0;
    for (std::size_t row = 0; row * map_width < map.size(); ++row) {
        for (std::size_t x = 0; x < map_width; ++x) {
            std::uint32_t& seen = seen_in[map[row * map_width + x] >> 8 & 0xFFFFu];
            if (seen != row + 1) {
                seen = static_cast<std::uint32_t>(row + 1);
                ++uses;
            }
        }
    }
    return uses;
}

// A stream from its transforms on: one group unless a map of groups, one pixel for each square
// of the picture, names more by the largest of the numbers its red and green hold.
CodeGroups streamCodeGroups(LosslessBitReader& bits, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t coded_width = codedWidthAfterTransforms(bits, width, height);
    readColourCacheBits(bits);
    if (bits.read(1) == 0) {
        return {1, 1};
    }
    const std::uint32_t block_bits = bits.read(3) + 2;
    const std::uint32_t map_width = blocks(coded_width, block_bits);
    const std::vector<std::uint32_t> map =
        readEntropyCodedImage(bits, map_width, blocks(height, block_bits));
    std::uint32_t largest = 0;
    for (const std::uint32_t pixel : map) {
        largest = std::max(largest, pixel >> 8 & 0xFFFFu);
    }
    return {largest + 1, rowUses(map, map_width, largest + 1)};
}

CodeGroups mostOfEach(CodeGroups a, CodeGroups b) {
    return {std::max(a.named, b.named), std::max(a.row_uses, b.row_uses)};
}

// The stream of a "VP8L" chunk, after its signature and the picture's size.
CodeGroups pictureCodeGroups(std::string_view stream) {
    LosslessBitReader bits(stream);
    if (bits.read(8) != signature) {
        throw PictureError("WebP: a lossless stream without its signature");
    }
    const std::uint32_t width = bits.read(14) + 1;
    const std::uint32_t height = bits.read(14) + 1;
    bits.skip(1);
    if (bits.read(3) != 0) {
        throw PictureError("WebP: a lossless stream of an unknown version");
    }
    refusePast(static_cast<std::uint64_t>(width) * height, most_lossless_webp_pixels);
    return streamCodeGroups(bits, width, height);
}

// The opacity of a lossy picture: one byte of which the lowest two bits tell how it is
// compressed, then, when losslessly, a stream without signature or size.
CodeGroups opacityCodeGroups(std::string_view data, int width, int height) {
    if (data.empty() || (byteAt(data, 0) & 3u) != lossless_alpha) {
        return {};
    }
    const auto pixels = static_cast<std::uint64_t>(std::max(width, 0)) *
                        static_cast<std::uint64_t>(std::max(height, 0));
    refusePast(pixels, most_scaled_webp_pixels);
    LosslessBitReader bits(data.substr(1));
    return streamCodeGroups(bits, static_cast<std::uint32_t>(width),
                            static_cast<std::uint32_t>(height));
}

}  // namespace

CodeGroups losslessCodeGroups(std::string_view file, int width, int height) {
    if (bytesAt(file, 0, 4) != "RIFF" || bytesAt(file, 8, 4) != "WEBP") {
        // libwebp also takes a lossless stream without its container.
        return byteAt(file, 0) == signature ? pictureCodeGroups(file) : CodeGroups{};
    }
    CodeGroups most;
    for (std::size_t at = riff_header_bytes; at + chunk_header_bytes <= file.size();) {
        const std::string_view type = file.substr(at, 4);
        const std::size_t size = littleEndian32(file, at + 4);
        const std::string_view data = bytesAt(file, at + chunk_header_bytes, size);
        if (type == "VP8L") {
            most = mostOfEach(most, pictureCodeGroups(data));
        } else if (type == "ALPH") {
            most = mostOfEach(most, opacityCodeGroups(data, width, height));
        }
        // Chunks are padded to an even size; a size past the end ends the walk.
        at += std::min(file.size(), chunk_header_bytes + size + (size & 1u));
    }
    return most;
}

}  // namespace picture
