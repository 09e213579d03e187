#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// A byte that continues a sequence rather than opening one (10xxxxxx).
constexpr bool isUtf8Continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length, 1 to 4, that a lead byte's high bits announce, or 0 for a continuation byte or
// F8..FF. Lenient: C0, C1 and F5..F7 announce a length although only overlong or out-of-range
// sequences start with them; isValidUtf8 refuses those.
constexpr std::size_t utf8SequenceLength(unsigned char lead) {
    return lead < 0x80             ? 1
           : (lead & 0xE0) == 0xC0 ? 2
           : (lead & 0xF0) == 0xE0 ? 3
           : (lead & 0xF8) == 0xF0 ? 4
                                   : 0;
}

// A sequence read from UTF-8: its code point and its length in bytes.
struct Utf8Sequence {
    char32_t code_point = 0;
    std::size_t length = 0;
};

// The sequence that starts at `at`, or a length of 0 when the lead byte announces none, the text
// ends before the sequence does or a continuation byte is missing. Lenient as utf8SequenceLength
// is: an overlong or out-of-range sequence reads as what its bits say.
constexpr Utf8Sequence utf8SequenceAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = utf8SequenceLength(lead);
    if (length == 0 || length > text.size() - at) {
        return {};
    }
    char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if (!isUtf8Continuation(next)) {
            return {};
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    return {code, length};
}

// The code points of well-formed UTF-8: the bytes that open a sequence.
std::size_t countCodePoints(std::string_view text);

// The UTF-16 units (what a QString counts) of the first `code_points` code points of well-formed
// UTF-8, or of all of it when it holds fewer.
std::size_t utf16Length(std::string_view text, std::size_t code_points);

// Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// The code points of UTF-8 text; each byte that does not start a well-formed sequence (as
// isValidUtf8 judges it) reads as U+FFFD, so that hostile text can be searched rather than refused.
std::u32string decodeUtf8(std::string_view text);

// The code point at `at` of well-formed UTF-8 (what appendUtf8 writes), with `at` moved past it.
// Unchecked, for text that was valid when it was stored.
inline char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    const std::size_t length = utf8SequenceLength(lead);
    if (length == 1) {
        return lead;
    }
    char32_t code = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3Fu);
    }
    return code;
}

// Bytes appendUtf8 writes for a code point.
constexpr std::size_t utf8Length(char32_t character) {
    return character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
}

// Appends a code point as UTF-8; the caller passes only code points that are valid (no surrogates,
// nothing above U+10FFFF).
void appendUtf8(std::string& text, char32_t character);

}  // namespace text
