/*
 * Decodes one entropy-coded image of a lossless WebP into packed 32-bit pixels. The colour cache
 * size is read first, since it widens the green alphabet, then five prefix codes, then symbols
 * until the picture is full. Each green symbol chooses between a literal pixel, a copy of earlier
 * pixels and a colour from the cache. All reads share one bit reader, so their order is the
 * stream's and cannot be changed.
 */
#include "EntropyCodedImage.h"

#include <array>
#include <cstddef>
#include <string>

#include "PrefixCode.h"
#include "picture/PictureError.h"

namespace picture {

namespace {

// Green symbols 0 to 255 are literals, 256 to 279 are length prefixes, and those from 280 on are
// cache indices.
constexpr int literals = 256;
constexpr int length_prefixes = 24;
constexpr int distance_prefixes = 40;
constexpr int most_cache_bits = 11;
constexpr std::uint32_t cache_hash = 0x1e35a7bdu;

// Distance codes 1 to 120 name the nearest pixels already decoded, as (columns to the left, rows
// up): copies from just above or beside cost the fewest bits.
constexpr std::array<std::array<std::int8_t, 2>, 120> nearby = {{
    {0, 1},  {1, 0},  {1, 1},  {-1, 1}, {0, 2},  {2, 0},  {1, 2},  {-1, 2}, {2, 1},  {-2, 1},
    {2, 2},  {-2, 2}, {0, 3},  {3, 0},  {1, 3},  {-1, 3}, {3, 1},  {-3, 1}, {2, 3},  {-2, 3},
    {3, 2},  {-3, 2}, {0, 4},  {4, 0},  {1, 4},  {-1, 4}, {4, 1},  {-4, 1}, {3, 3},  {-3, 3},
    {2, 4},  {-2, 4}, {4, 2},  {-4, 2}, {0, 5},  {3, 4},  {-3, 4}, {4, 3},  {-4, 3}, {5, 0},
    {1, 5},  {-1, 5}, {5, 1},  {-5, 1}, {2, 5},  {-2, 5}, {5, 2},  {-5, 2}, {4, 4},  {-4, 4},
    {3, 5},  {-3, 5}, {5, 3},  {-5, 3}, {0, 6},  {6, 0},  {1, 6},  {-1, 6}, {6, 1},  {-6, 1},
    {2, 6},  {-2, 6}, {6, 2},  {-6, 2}, {4, 5},  {-4, 5}, {5, 4},  {-5, 4}, {3, 6},  {-3, 6},
    {6, 3},  {-6, 3}, {0, 7},  {7, 0},  {1, 7},  {-1, 7}, {5, 5},  {-5, 5}, {7, 1},  {-7, 1},
    {4, 6},  {-4, 6}, {6, 4},  {-6, 4}, {2, 7},  {-2, 7}, {7, 2},  {-7, 2}, {3, 7},  {-3, 7},
    {7, 3},  {-7, 3}, {5, 6},  {-5, 6}, {6, 5},  {-6, 5}, {8, 0},  {4, 7},  {-4, 7}, {7, 4},
    {-7, 4}, {8, 1},  {8, 2},  {6, 6},  {-6, 6}, {8, 3},  {5, 7},  {-5, 7}, {7, 5},  {-7, 5},
    {8, 4},  {6, 7},  {-6, 7}, {7, 6},  {-7, 6}, {8, 5},  {7, 7},  {-7, 7}, {8, 6},  {8, 7},
}};

// A copy's length or distance code: a prefix, then as many bits as the prefix says.
std::uint32_t prefixedValue(int prefix, LosslessBitReader& bits) {
    // Prefixes 0 to 3 stand for 1 to 4 and take no further bits.
    if (prefix < 4) {
        return static_cast<std::uint32_t>(prefix) + 1;
    }
    // Two prefixes share each count of extra bits, the odd one covering the upper half: prefix 4
    // reads one bit for 5 or 6, prefix 5 one bit for 7 or 8.
    const int extra = (prefix - 2) >> 1;
    const std::uint32_t offset = (2u + (static_cast<std::uint32_t>(prefix) & 1u)) << extra;
    return offset + bits.read(extra) + 1;
}

// Turns a distance code, at least 1, into a count of pixels back in stream order. Codes past the
// table are plain distances moved up by 120, so 121 means 1.
std::size_t pixelDistance(std::uint32_t code, std::uint32_t width) {
    if (code > nearby.size()) {
        return code - nearby.size();
    }
    const auto& [left, up] = nearby[code - 1];
    const std::int64_t distance = left + static_cast<std::int64_t>(up) * width;
    // Code 4, one column right and one row up, is 99 pixels back at width 100. In a very narrow
    // picture the sum can fall to zero or below, and becomes 1: code 10 at width 1 gives -1.
    return distance < 1 ? 1 : static_cast<std::size_t>(distance);
}

// The members stand in the order their codes are read, which the braced list below relies on.
struct CodeGroup {
    PrefixCode green;
    PrefixCode red;
    PrefixCode blue;
    PrefixCode alpha;
    PrefixCode distance;
};

CodeGroup readCodeGroup(LosslessBitReader& bits, int cache_size) {
    // Read in the stream's order, which an initialiser list keeps.
    return CodeGroup{PrefixCode::read(bits, literals + length_prefixes + cache_size),
                     PrefixCode::read(bits, literals), PrefixCode::read(bits, literals),
                     PrefixCode::read(bits, literals), PrefixCode::read(bits, distance_prefixes)};
}

// Green has been read already, as it chose the literal; separate statements keep red, blue and
// alpha in the stream's order.
std::uint32_t readLiteral(LosslessBitReader& bits, const CodeGroup& codes, int green) {
    const auto red = static_cast<std::uint32_t>(codes.red.readSymbol(bits));
    const auto blue = static_cast<std::uint32_t>(codes.blue.readSymbol(bits));
    const auto alpha = static_cast<std::uint32_t>(codes.alpha.readSymbol(bits));
    return alpha << 24 | red << 16 | static_cast<std::uint32_t>(green) << 8 | blue;
}

}  // namespace

int readColourCacheBits(LosslessBitReader& bits) {
    if (bits.read(1) == 0) {
        return 0;
    }
    const auto cache_bits = static_cast<int>(bits.read(4));
    // Zero is refused here because a returned 0 means that there is no cache.
    if (cache_bits < 1 || cache_bits > most_cache_bits) {
        throw PictureError("WebP: a colour cache of " + std::to_string(cache_bits) + " bits");
    }
    return cache_bits;
}

std::vector<std::uint32_t> readEntropyCodedImage(LosslessBitReader& bits, std::uint32_t width,
                                                 std::uint32_t height) {
    const int cache_bits = readColourCacheBits(bits);
    std::vector<std::uint32_t> cache(cache_bits == 0 ? 0 : std::size_t{1} << cache_bits);
    // A cache of 4 bits has 16 entries, so the green alphabet grows to 296 symbols.
    const CodeGroup codes = readCodeGroup(bits, static_cast<int>(cache.size()));
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    std::size_t at = 0;
    std::size_t cached = 0;
    while (at < pixels.size()) {
        const int green = codes.green.readSymbol(bits);
        if (green < literals) {
            pixels[at++] = readLiteral(bits, codes, green);
        } else if (green < literals + length_prefixes) {
            const std::size_t length = prefixedValue(green - literals, bits);
            const std::size_t distance =
                pixelDistance(prefixedValue(codes.distance.readSymbol(bits), bits), width);
            // The loop keeps at below the size, so the subtraction cannot wrap.
            if (distance > at || length > pixels.size() - at) {
                throw PictureError("WebP: a lossless copy from outside the picture");
            }
            // Copied pixel by pixel, since source and target may overlap: distance 1 and length 5
            // repeat the last pixel five times.
            for (const std::size_t end = at + length; at < end; ++at) {
                pixels[at] = pixels[at - distance];
            }
        } else {
            pixels[at] = cache[static_cast<std::size_t>(green - literals - length_prefixes)];
            ++at;
        }
        // Every pixel goes into the cache in stream order, copied ones too.
        for (; cached < at && cache_bits != 0; ++cached) {
            // The product wraps at 32 bits and its top bits are the index, 0 to 15 for a 4-bit
            // cache; a later colour replaces an earlier one there. Without a cache the shift would
            // be by 32, which is undefined, hence the loop's second condition.
            cache[(pixels[cached] * cache_hash) >> (32 - cache_bits)] = pixels[cached];
        }
    }
    return pixels;
}

}  // namespace picture
