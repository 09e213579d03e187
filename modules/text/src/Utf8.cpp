#include "text/Utf8.h"

#include <algorithm>

namespace text {

namespace {

// The second byte carries the range checks the lead byte cannot: C0 and C1 open only overlongs,
// F5..F7 only code points past U+10FFFF, E0 and F0 admit overlongs, ED the surrogates and F4 code
// points past U+10FFFF.
bool inRange(unsigned char lead, unsigned char second) {
    if (lead == 0xC0 || lead == 0xC1 || lead > 0xF4) {
        return false;
    }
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

// The length of the well-formed sequence that starts at `pos`, or 0 when none does.
std::size_t wellFormedLength(std::string_view bytes, std::size_t pos) {
    const std::size_t length = utf8SequenceAt(bytes, pos).length;
    if (length > 1 && !inRange(static_cast<unsigned char>(bytes[pos]),
                               static_cast<unsigned char>(bytes[pos + 1]))) {
        return 0;
    }
    return length;
}

}  // namespace

std::size_t countCodePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
        return !isUtf8Continuation(static_cast<unsigned char>(byte));
    }));
}

std::size_t utf16Length(std::string_view text, std::size_t code_points) {
    std::size_t units = 0;
    for (std::size_t at = 0; code_points > 0 && at < text.size(); --code_points) {
        const std::size_t length =
            std::max<std::size_t>(utf8SequenceLength(static_cast<unsigned char>(text[at])), 1);
        units += length == 4 ? 2 : 1;
        at += length;
    }
    return units;
}

bool isValidUtf8(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t length = wellFormedLength(bytes, pos);
        if (length == 0) {
            return false;
        }
        pos += length;
    }
    return true;
}

std::u32string decodeUtf8(std::string_view text) {
    constexpr char32_t replacement = 0xFFFD;
    std::u32string decoded;
    decoded.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (wellFormedLength(text, at) == 0) {
            decoded.push_back(replacement);
            ++at;
        } else {
            decoded.push_back(nextCodePoint(text, at));
        }
    }
    return decoded;
}

void appendUtf8(std::string& text, char32_t character) {
    const std::size_t length = utf8Length(character);
    if (length == 1) {
        text.push_back(static_cast<char>(character));
        return;
    }
    static constexpr unsigned char lead_bits[] = {0, 0, 0xC0, 0xE0, 0xF0};
    char bytes[4];
    for (std::size_t k = length - 1; k > 0; --k) {
        bytes[k] = static_cast<char>(0x80u | (character & 0x3Fu));
        character >>= 6;
    }
    bytes[0] = static_cast<char>(lead_bits[length] | character);
    text.append(bytes, length);
}

}  // namespace text
