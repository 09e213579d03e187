#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/Utf8.h"

// Aborts with the failed condition: libFuzzer reports an abort as a crash and keeps the input, in
// every build type, where assert would vanish under NDEBUG.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

namespace fuzz {

// Length of the well-formed UTF-8 sequence that `bytes` starts with, or 0 when it starts with
// none. Range-checked on the decoded code point, unlike the product's validator, which checks the
// bytes, so that each checks the other.
inline std::size_t wellFormedSequenceAt(std::string_view bytes) {
    const text::Utf8Sequence sequence = text::utf8SequenceAt(bytes, 0);
    // The smallest code point each length may carry; anything below it has a shorter form.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const char32_t code_point = sequence.code_point;
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    if (sequence.length == 0 || code_point < smallest[sequence.length] || code_point > 0x10FFFF ||
        surrogate) {
        return 0;
    }
    return sequence.length;
}

// The bytes with every byte that starts no well-formed sequence replaced by U+FFFD, so that any
// input can become a text the record reader accepts while keeping whatever was valid in it.
inline std::string toWellFormedUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = wellFormedSequenceAt(bytes);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            bytes.remove_prefix(1);
        } else {
            out.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
    }
    return out;
}

inline bool isWellFormedUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t length = wellFormedSequenceAt(bytes);
        if (length == 0) {
            return false;
        }
        bytes.remove_prefix(length);
    }
    return true;
}

inline std::string_view asBytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
