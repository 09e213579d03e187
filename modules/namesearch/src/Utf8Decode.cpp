#include "Utf8Decode.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte starts and the bits it contributes; 0 for a byte that can't
// lead.
int sequenceLength(unsigned char lead, char32_t& bits) {
    if (lead < 0x80) {
        bits = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        bits = lead & 0x1Fu;
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        bits = lead & 0x0Fu;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        bits = lead & 0x07u;
        return 4;
    }
    return 0;
}

// Overlong forms, surrogates and values past U+10FFFF are as malformed as a bad byte.
bool isWellFormed(char32_t code, int length) {
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string decoded;
    decoded.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        char32_t code = 0;
        const int length = sequenceLength(static_cast<unsigned char>(text[at]), code);
        bool good = length > 0 && at + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; good && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(k)]);
            good = (next & 0xC0u) == 0x80u;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (good && isWellFormed(code, length)) {
            decoded.push_back(code);
            at += static_cast<std::size_t>(length);
        } else {
            decoded.push_back(kReplacement);
            ++at;
        }
    }
    return decoded;
}
