#include "crawler/GbkDecoder.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "SystemGbk.h"
#include "text/Utf8.h"

using text::utf8SequenceLength;

namespace crawler {

namespace {

constexpr unsigned first_lead = 0x81;
constexpr unsigned last_lead = 0xFE;
constexpr std::size_t pair_count = (last_lead - first_lead + 1) * 256;

// A GBK character as the UTF-8 bytes it decodes to; size 0 marks a pair that is not a character.
struct Utf8Char {
    std::uint8_t size = 0;
    char bytes[4] = {};
};

// The library's mapping is asked once per possible pair; decoding itself then never calls iconv,
// which keeps the error rule (one bad byte, one U+FFFD, go on at the next byte) in our hands
// whatever an iconv does with bad input. Only two-byte sequences come from the library: single
// bytes follow the fixed rule below, because glibc maps a lone 0x80 to U+20AC (as Windows code
// page 936 does) where GBK has no character. glibc's pairs match the golden data exactly, and so do
// code page 936's once its private-use pairs are left out (SystemGbkWindows.cpp).
std::vector<Utf8Char> buildPairTable() {
    SystemGbk converter;
    std::vector<Utf8Char> table(pair_count);
    for (unsigned lead = first_lead; lead <= last_lead; ++lead) {
        for (unsigned trail = 0; trail < 256; ++trail) {
            char out[16];
            const std::size_t produced = converter.convertPair(
                static_cast<unsigned char>(lead), static_cast<unsigned char>(trail), out);
            // Only a pair that becomes exactly one character counts; anything else is invalid.
            if (produced == 0 ||
                utf8SequenceLength(static_cast<unsigned char>(out[0])) != produced) {
                continue;
            }
            Utf8Char& entry = table[(lead - first_lead) * 256 + trail];
            entry.size = static_cast<std::uint8_t>(produced);
            std::memcpy(entry.bytes, out, produced);
        }
    }
    return table;
}

const std::vector<Utf8Char>& pairTable() {
    static const std::vector<Utf8Char> table = buildPairTable();
    return table;
}

}  // namespace

std::string decodeGbk(std::string_view bytes) {
    const Utf8Char* table = pairTable().data();
    static constexpr char replacement[] = "\xEF\xBF\xBD";

    // Worst case is every byte becoming U+FFFD (three bytes each); the slack lets a table entry
    // be copied as a whole four-byte block.
    std::string out(bytes.size() * 3 + 4, '\0');
    char* o = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = p + bytes.size();
    while (p < end) {
        // Markup is ASCII, so most of a page goes through here eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if ((word & 0x8080808080808080u) != 0) {
                break;
            }
            std::memcpy(o, p, sizeof word);
            o += sizeof word;
            p += sizeof word;
        }
        if (p == end) {
            break;
        }
        unsigned c = *p;
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            ++p;
            continue;
        }
        if (c >= first_lead && c <= last_lead && end - p >= 2) {
            const Utf8Char& entry = table[(c - first_lead) * 256 + p[1]];
            if (entry.size != 0) {
                std::memcpy(o, entry.bytes, sizeof entry.bytes);
                o += entry.size;
                p += 2;
                continue;
            }
        }
        std::memcpy(o, replacement, 3);
        o += 3;
        ++p;
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

}  // namespace crawler
