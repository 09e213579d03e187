#pragma once

#include <string>
#include <string_view>

// The code points of UTF-8 text; each byte that does not start a well-formed sequence reads as
// U+FFFD, so hostile names are indexed rather than refused.
std::u32string decodeUtf8(std::string_view text);

// The code point at `at` of well-formed UTF-8 (what appendUtf8 of the text module writes), with `at` moved past it.
inline char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t code = lead & (0x7Fu >> length);
    for (int k = 1; k < length; ++k) {
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3Fu);
    }
    return code;
}
