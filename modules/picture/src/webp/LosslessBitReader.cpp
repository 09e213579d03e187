/*
 * Takes bits from a byte string at a bit position that only skip moves, so peek can be repeated
 * without using anything up.
 */
#include "LosslessBitReader.h"

#include "ByteReader.h"
#include "picture/PictureError.h"

namespace picture {

std::uint32_t LosslessBitReader::peek(int count) const {
    if (count == 0) {
        return 0;
    }
    // 32 bits starting anywhere within a byte span at most five bytes.
    const std::size_t at = position / 8;
    std::uint64_t window = 0;
    for (std::size_t k = 0; k < 5; ++k) {
        window |= static_cast<std::uint64_t>(byteAt(bytes, at + k)) << (8 * k);
    }
    // At bit position 13 the window starts at byte 1, and this drops the 5 bits already taken from
    // it.
    window >>= position % 8;
    return static_cast<std::uint32_t>(window & ((std::uint64_t{1} << count) - 1));
}

void LosslessBitReader::skip(int count) {
    position += static_cast<std::size_t>(count);
    if (position > bytes.size() * 8) {
        throw PictureError("WebP: the lossless stream ends within its header");
    }
}

}  // namespace picture
