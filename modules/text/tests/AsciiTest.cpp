#include <gtest/gtest.h>

#include "text/Ascii.h"

namespace text {

namespace {

// Every byte, so that nothing outside ASCII letters and digits (UTF-8 and GBK bytes above 0x7F
// among them) is folded or taken for a digit.
TEST(Ascii, EveryByte) {
    for (int value = 0; value < 256; ++value) {
        const auto c = static_cast<char>(value);
        const bool upper = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        const bool lower_hex = c >= 'a' && c <= 'f';
        const bool upper_hex = c >= 'A' && c <= 'F';
        EXPECT_EQ(asciiLower(c), upper ? static_cast<char>(value + 32) : c) << value;
        EXPECT_EQ(isHexDigit(c), digit || lower_hex || upper_hex) << value;
        EXPECT_EQ(isLowerHexDigit(c), digit || lower_hex) << value;
    }
}

}  // namespace

}  // namespace text
