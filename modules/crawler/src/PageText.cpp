/*
 * Trims and tests text by Unicode whitespace, and parses integers by narrower ASCII rules. Blank
 * tests and trimming from either end decode through one helper, so they agree on what whitespace
 * is and stop at a malformed byte. The integer parser shares none of this: a no-break space beside
 * a number makes it throw.
 */
#include "PageText.h"

#include <limits>
#include <string>

#include "crawler/CrawlError.h"
#include "text/Utf8.h"

using text::isUtf8Continuation;

namespace crawler {

namespace {

bool isWhiteSpaceCodePoint(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The code point starting at `text[at]` and its length in bytes. A malformed sequence reads as
// one byte that is not whitespace, so trimming never cuts into it.
char32_t codePointAt(std::string_view text, std::size_t at, std::size_t& length) {
    const text::Utf8Sequence sequence = text::utf8SequenceAt(text, at);
    if (sequence.length == 0) {
        // Length must not be zero here, as the scan for leading whitespace advances by it.
        length = 1;
        return 0xFFFD;
    }
    length = sequence.length;
    return sequence.code_point;
}

std::size_t leadingWhitespace(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 0;
        if (!isWhiteSpaceCodePoint(codePointAt(text, at, length))) {
            break;
        }
        at += length;
    }
    return at;
}

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

bool isBlank(std::string_view text) {
    return leadingWhitespace(text) == text.size();
}

std::string_view trimWhitespace(std::string_view text) {
    text.remove_prefix(leadingWhitespace(text));
    while (!text.empty()) {
        std::size_t start = text.size() - 1;
        // Steps back over at most three continuation bytes to the lead byte. U+3000 is E3 80 80,
        // so start moves from the last byte to the third from the end.
        while (start > 0 && isUtf8Continuation(static_cast<unsigned char>(text[start])) &&
               text.size() - start < 4) {
            --start;
        }
        std::size_t length = 0;
        char32_t c = codePointAt(text, start, length);
        // The sequence must end exactly where the text does. In the bytes 20 80 the step back
        // lands on the space, whose length of 1 leaves the stray 80 uncovered, so nothing is cut.
        if (start + length != text.size() || !isWhiteSpaceCodePoint(c)) {
            break;
        }
        text.remove_suffix(length);
    }
    return text;
}

long long readInteger(std::string_view text, const char* what) {
    // Throws every time, so no caller goes on after it; the message quotes the text as given,
    // before trimming.
    const auto fail = [&](const char* problem) {
        throw CrawlError(std::string(what) + " " + problem + ": \"" + std::string(text) + "\"");
    };
    std::string_view rest = text;
    while (!rest.empty() && isAsciiSpace(rest.front())) {
        rest.remove_prefix(1);
    }
    while (!rest.empty() && isAsciiSpace(rest.back())) {
        rest.remove_suffix(1);
    }
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty()) {
        fail("is not an integer");
    }
    // Accumulated as a magnitude so that the most negative value still fits.
    const unsigned long long limit =
        static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + (negative ? 1 : 0);
    unsigned long long magnitude = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') {
            fail("is not an integer");
        }
        const auto digit = static_cast<unsigned>(c - '0');
        // Tested before multiplying, so the magnitude cannot wrap. With the positive limit
        // 9223372036854775807 and magnitude 922337203685477580, a digit 7 passes and an 8 fails.
        if (magnitude > (limit - digit) / 10) {
            fail("is out of range");
        }
        magnitude = magnitude * 10 + digit;
    }
    if (negative) {
        // A magnitude of 2^63 has no positive long long to negate, so the minimum is returned
        // directly.
        return magnitude == limit ? std::numeric_limits<long long>::min()
                                  : -static_cast<long long>(magnitude);
    }
    return static_cast<long long>(magnitude);
}

}  // namespace crawler
