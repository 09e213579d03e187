/*
 * Gathers codes in a bit accumulator and moves whole bytes to a string; up to 7 bits stay pending,
 * and subBlocks leaves them out unless flush ran first.
 */
#include "GifCodes.h"

namespace picturemakers {

void GifCodes::put(std::uint32_t code, int width) {
    bits |= code << count;
    for (count += width; count >= 8; count -= 8, bits >>= 8) {
        packed += static_cast<char>(bits & 0xFFu);
    }
}

void GifCodes::flush() {
    if (count > 0) {
        packed += static_cast<char>(bits & 0xFFu);
    }
}

// 300 packed bytes become blocks of 255 and 45.
std::string GifCodes::subBlocks() const {
    std::string blocks;
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::string block = packed.substr(at, 255);
        blocks += static_cast<char>(block.size());
        blocks += block;
    }
    return blocks + '\0';
}

}  // namespace picturemakers
