/*
 * Checks decodeGbk against a golden file and against a table of edge cases. The golden input is
 * built in short pieces, decoded one by one so that a mismatch names its bytes, then joined and
 * decoded in a single call. Comparisons go through hex, which keeps failure messages readable.
 */
#include "crawler/GbkDecoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Files.h"

namespace crawler {

namespace {

std::string hex(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        // Two digits, a space and the terminating NUL fill the buffer exactly. The unsigned loop
        // variable keeps bytes from 0x80 up from being sign-extended to eight digits.
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X ", c);
        out += digits;
    }
    return out;
}

// The byte stream gbk/pairs.golden was made from (see the README there), in pieces that each end
// where the decoder is back in step, so each piece's decoding is the next slice of the golden text.
std::vector<std::string> goldenInputPieces() {
    std::vector<std::string> pieces;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0; trail <= 0xFF; ++trail) {
            // A line feed is never a trail byte, so it ends even a pair whose second byte is
            // itself read as a lead byte.
            pieces.push_back({static_cast<char>(lead), static_cast<char>(trail), '\n'});
        }
    }
    pieces.emplace_back("\x80\n");
    pieces.emplace_back("\xFF\n");
    // Must stay last: in the joined input, a following byte would be read together with this lead
    // byte.
    pieces.emplace_back("A\x81");
    return pieces;
}

TEST(GbkDecoderTest, MatchesGoldenDataForEveryPairAndEdgeByte) {
    const std::string golden = readFixture("gbk/pairs.golden");
    const std::vector<std::string> pieces = goldenInputPieces();

    std::size_t position = 0;
    std::string whole_input;
    for (const std::string& piece : pieces) {
        const std::string decoded = decodeGbk(piece);
        // Fatal, because after a mismatch position no longer matches the golden text.
        ASSERT_EQ(hex(golden.substr(position, decoded.size())), hex(decoded))
            << "for the bytes " << hex(piece);
        position += decoded.size();
        whole_input += piece;
    }
    EXPECT_EQ(position, golden.size());
    EXPECT_TRUE(decodeGbk(whole_input) == golden) << "decoding the stream in one call differs";
}

TEST(GbkDecoderTest, ReplacesEachBadByteAndGoesOnAtTheNext) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    };
    // Some literals are split because a hex escape takes in every hex digit after it: "\xE3"
    // followed directly by "89" would be one escape.
    const Case cases[] = {
        {"empty", "", ""},
        {"ASCII only", "<td>5~35</td>", "<td>5~35</td>"},
        {"ASCII runs around characters",
         "0123456\xC4\xE3"
         "89abcdefghij\xBA\xC3",
         "0123456你89abcdefghij好"},
        {"two characters", "\xC4\xE3\xBA\xC3", "你好"},
        {"GBK's own punctuation", "\xA1\xA4\xA1\xAA\xA8\x44", "\u00B7\u2014\u2015"},
        {"bad trail byte is read on its own", "\x81\x20x", "\uFFFD x"},
        {"bad trail byte starts the next character", "\xA2\xB0\xA1", "\uFFFD啊"},
        {"0x80 is no character",
         "a\x80"
         "b",
         "a\uFFFDb"},
        {"0xFF is no character", "\xFF\xFF", "\uFFFD\uFFFD"},
        {"lead byte cut off by the end", "\xA1\xA1\x81", "\u3000\uFFFD"},
        {"NUL passes through", std::string("\0\xB0\xA1", 3), std::string("\0啊", 4)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hex(decodeGbk(c.bytes)), hex(c.text)) << c.what;
    }
}

}  // namespace

}  // namespace crawler
