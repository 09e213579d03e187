#include "Utf8.h"

#include <cstddef>

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the sequence a lead byte opens, or 0 when it cannot open one. C0, C1 and F5..FF only
// ever start overlong or out-of-range sequences.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// The second byte carries the remaining range checks: E0 and F0 would otherwise admit overlongs,
// ED the surrogates and F4 code points past U+10FFFF.
bool secondByteInRange(unsigned char lead, unsigned char second) {
    switch (lead) {
        case 0xE0:
            return second >= 0xA0;
        case 0xED:
            return second <= 0x9F;
        case 0xF0:
            return second >= 0x90;
        case 0xF4:
            return second <= 0x8F;
        default:
            return true;
    }
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[pos]);
        const std::size_t length = sequenceLength(lead);
        if (length == 0 || length > bytes.size() - pos) {
            return false;
        }
        for (std::size_t i = 1; i < length; ++i) {
            if (!isContinuation(static_cast<unsigned char>(bytes[pos + i]))) {
                return false;
            }
        }
        if (length > 1 && !secondByteInRange(lead, static_cast<unsigned char>(bytes[pos + 1]))) {
            return false;
        }
        pos += length;
    }
    return true;
}
