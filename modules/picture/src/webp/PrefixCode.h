#pragma once

#include <cstdint>
#include <vector>

#include "LosslessBitReader.h"

namespace picture {

// A canonical prefix code of a lossless WebP stream, read as the stream stores it: one or two
// symbols named outright, or code lengths that are themselves prefix coded. Throws PictureError
// for a code no encoder writes: a symbol past the alphabet, lengths that run past it, or lengths
// that leave words unused or give one word twice (only a code of one symbol may do without).
class PrefixCode {
public:
    static PrefixCode read(LosslessBitReader& bits, int alphabet);
    // Lengths of 0 (symbol unused) to 15 bits, one per symbol of the alphabet.
    static PrefixCode fromLengths(const std::vector<std::uint8_t>& lengths);

    // A code of one symbol takes no bits.
    int readSymbol(LosslessBitReader& bits) const {
        const Entry entry = table[bits.peek(table_bits)];
        bits.skip(entry.length);
        return entry.symbol;
    }

private:
    struct Entry {
        std::uint16_t symbol;
        std::uint8_t length;
    };

    // Indexed by the next table_bits of the stream, the word's first bit the index's lowest.
    std::vector<Entry> table;
    int table_bits = 0;
};

}  // namespace picture
