#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "text/Utf8.h"

namespace text {

namespace {

TEST(Utf8, SequenceLengthFollowsTheLeadBytesHighBits) {
    const struct {
        unsigned char lead;
        std::size_t length;
    } cases[] = {
        {0x00, 1}, {0x7F, 1},  // ASCII
        {0x80, 0}, {0xBF, 0},  // continuation bytes open nothing
        {0xC0, 2}, {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 0}, {0xFF, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8SequenceLength(c.lead), c.length) << std::hex << int{c.lead};
    }
}

TEST(Utf8, ContinuationBytesAreTenXxxxxx) {
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(isUtf8Continuation(static_cast<unsigned char>(byte)), byte >= 0x80 && byte < 0xC0)
            << std::hex << byte;
    }
}

// Lenient: the bits decide, the validator judges the ranges; a cut or broken sequence reads as
// none.
TEST(Utf8, SequenceAtDecodesWhatTheBitsSayOrNothing) {
    const struct {
        std::string bytes;
        std::size_t at;
        char32_t code_point;
        std::size_t length;
    } cases[] = {
        {"a", 0, U'a', 1},
        {"x\xE5\xA4\x9A", 1, U'\u591A', 3},
        {"\xF0\x9F\x8C\xB5", 0, U'\U0001F335', 4},
        {"\xC0\x80", 0, 0, 2},              // overlong, read as its bits
        {"\xED\xA0\x80", 0, 0xD800, 3},     // a surrogate, likewise
        {"\xE5\xA4", 0, 0, 0},              // the text ends inside the sequence
        {"\xE5\x41\x9A", 0, 0, 0},          // a continuation byte is missing
        {"\xA4", 0, 0, 0},                  // a continuation byte opens nothing
        {"\xF8\x80\x80\x80\x80", 0, 0, 0},  // no such length
    };
    for (const auto& c : cases) {
        const Utf8Sequence sequence = utf8SequenceAt(c.bytes, c.at);
        EXPECT_EQ(sequence.length, c.length) << c.bytes;
        if (c.length != 0) {
            EXPECT_EQ(sequence.code_point, c.code_point) << c.bytes;
        }
    }
}

TEST(Utf8, CountsAndUtf16LengthsFollowTheCodePoints) {
    const std::string text =
        "a\xE5\xA4\x9A\xF0\x9F\x8C\xB5"
        "b";  // a, U+591A, U+1F335, b
    EXPECT_EQ(countCodePoints(text), 4u);
    EXPECT_EQ(countCodePoints(""), 0u);
    const std::size_t units[] = {0, 1, 2, 4, 5, 5};  // the cactus takes a surrogate pair
    for (std::size_t code_points = 0; code_points < std::size(units); ++code_points) {
        EXPECT_EQ(utf16Length(text, code_points), units[code_points]) << code_points;
    }
}

TEST(Utf8, ValidIsShortestFormWithoutSurrogatesUpToU10FFFF) {
    const struct {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"\xE7\x8E\x89", true},           // 玉
        {"\xF0\x9F\x92\xA7", true},       // U+1F4A7
        {"\xF4\x8F\xBF\xBF", true},       // U+10FFFF
        {"\xE7\x8E", false},              // cut short
        {"\x8E", false},                  // a lone continuation byte
        {"\xE7\x41\x89", false},          // an ASCII byte inside a sequence
        {"\xC0\x80", false},              // overlong NUL
        {"\xC1\xBF", false},              // overlong
        {"\xE0\x9F\xBF", false},          // overlong three-byte form
        {"\xF0\x8F\xBF\xBF", false},      // overlong four-byte form
        {"\xED\xA0\x80", false},          // a surrogate
        {"\xF4\x90\x80\x80", false},      // past U+10FFFF
        {"\xF5\x80\x80\x80", false},      // past U+10FFFF by its lead byte
        {"\xF8\x88\x80\x80\x80", false},  // five-byte form
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
    }
}

// Each length's first and last code point, so an off-by-one in a boundary or a lead byte shows.
TEST(Utf8, AppendWritesTheShortestForm) {
    const struct {
        char32_t code;
        std::string bytes;
    } cases[] = {
        {U'\0', std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x7389, "\xE7\x8E\x89"},  // 玉
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        std::string text = "a";
        appendUtf8(text, c.code);
        EXPECT_EQ(text, "a" + c.bytes) << std::hex << static_cast<unsigned>(c.code);
        EXPECT_EQ(utf8Length(c.code), c.bytes.size());
        EXPECT_TRUE(isValidUtf8(text));
    }
}

// Decoding agrees with isValidUtf8 on what is well formed, and a malformed byte costs one U+FFFD
// without swallowing the text after it.
TEST(Utf8, DecodeReplacesEachMalformedByteAndResumesAtTheNext) {
    const struct {
        std::string bytes;
        std::u32string decoded;
    } cases[] = {
        {"", U""},
        {"a\xE7\x8E\x89", U"a\u7389"},
        {"\xF0\x9F\x92\xA7", U"\U0001F4A7"},
        {"\xE7\x8E!", U"\uFFFD\uFFFD!"},                    // cut short by an ASCII byte
        {"\xE7\x8E", U"\uFFFD\uFFFD"},                      // cut short by the end
        {"\xC0\x80", U"\uFFFD\uFFFD"},                      // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\x8E\xE7\x8E\x89", U"\uFFFD\u7389"},  // a lone continuation byte before a good one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeUtf8(c.bytes), c.decoded) << testing::PrintToString(c.bytes);
    }
}

// What appendUtf8 writes, nextCodePoint reads back, across every length's boundaries.
TEST(Utf8, NextCodePointReadsBackWhatAppendWrote) {
    const std::u32string codes = {0x0, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF};
    std::string text;
    for (const char32_t code : codes) {
        appendUtf8(text, code);
    }
    std::u32string read;
    for (std::size_t at = 0; at < text.size();) {
        read.push_back(nextCodePoint(text, at));
    }
    EXPECT_EQ(read, codes);
}

}  // namespace

}  // namespace text
