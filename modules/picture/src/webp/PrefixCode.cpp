/*
 * Turns the code lengths a lossless WebP stream stores into a lookup table that readSymbol indexes
 * with the coming bits. One flag bit chooses between symbols named outright and a list of lengths,
 * itself coded with a prefix code that has to be built first. Both ways end in fromLengths, which
 * checks that the lengths make a complete code before it fills the table. The reads must keep
 * their order, as each starts where the last one stopped.
 */
#include "PrefixCode.h"

#include <array>

#include "picture/PictureError.h"

namespace picture {

namespace {

constexpr int most_length = 15;
constexpr int length_alphabet = 19;

// Code lengths' own lengths come in this order, those most often unused last, so that a stream
// may leave them out.
constexpr std::array<int, length_alphabet> length_order = {17, 18, 0, 1,  2,  3,  4,  5,  16, 6,
                                                           7,  8,  9, 10, 11, 12, 13, 14, 15};

[[noreturn]] void refuse(const char* what) {
    throw PictureError(std::string("WebP: a lossless prefix code ") + what);
}

// Canonical words have the bit nearest the root highest, while the table's index has the stream's
// first bit lowest: 110 of length 3 becomes 011.
std::uint32_t reversed(std::uint32_t word, int length) {
    std::uint32_t out = 0;
    for (int k = 0; k < length; ++k) {
        out = out << 1 | (word >> k & 1u);
    }
    return out;
}

PrefixCode readSimple(LosslessBitReader& bits, int alphabet) {
    const int symbols = static_cast<int>(bits.read(1)) + 1;
    const int first_bits = bits.read(1) == 1 ? 8 : 1;
    std::vector<std::uint8_t> lengths(static_cast<std::size_t>(alphabet), 0);
    for (int k = 0; k < symbols; ++k) {
        const std::uint32_t symbol = bits.read(k == 0 ? first_bits : 8);
        if (symbol >= static_cast<std::uint32_t>(alphabet)) {
            refuse("names a symbol past its alphabet");
        }
        // Naming the same symbol twice marks it once, which leaves a code of one symbol.
        lengths[symbol] = 1;
    }
    return PrefixCode::fromLengths(lengths);
}

// How many lengths a code of `alphabet` symbols states before the rest are taken as unused.
int statedLengths(LosslessBitReader& bits, int alphabet) {
    if (bits.read(1) == 0) {
        return alphabet;
    }
    // The count is itself 2 to 16 bits wide: a 3-bit value of 1 makes it 4 bits, for 2 to 17
    // stated lengths.
    const int width = 2 + 2 * static_cast<int>(bits.read(3));
    const int stated = 2 + static_cast<int>(bits.read(width));
    if (stated > alphabet) {
        refuse("states more lengths than its alphabet has symbols");
    }
    return stated;
}

PrefixCode readNormal(LosslessBitReader& bits, int alphabet) {
    std::vector<std::uint8_t> length_lengths(length_alphabet, 0);
    const int given = 4 + static_cast<int>(bits.read(4));
    for (int k = 0; k < given; ++k) {
        length_lengths[static_cast<std::size_t>(length_order[static_cast<std::size_t>(k)])] =
            static_cast<std::uint8_t>(bits.read(3));
    }
    const PrefixCode length_code = PrefixCode::fromLengths(length_lengths);
    int stated = statedLengths(bits, alphabet);
    std::vector<std::uint8_t> lengths(static_cast<std::size_t>(alphabet), 0);
    // What code 16 repeats when no nonzero length has come before it; zeros leave it as it is.
    std::uint8_t previous = 8;
    std::size_t symbol = 0;
    // Here stated counts the codes read, not the lengths filled in: a repeat uses up one of them
    // however many lengths it writes.
    while (symbol < lengths.size() && stated-- > 0) {
        const int code = length_code.readSymbol(bits);
        if (code < 16) {
            lengths[symbol++] = static_cast<std::uint8_t>(code);
            previous = code != 0 ? static_cast<std::uint8_t>(code) : previous;
            continue;
        }
        const std::size_t repeats = code == 16   ? 3 + bits.read(2)
                                    : code == 17 ? 3 + bits.read(3)
                                                 : 11 + bits.read(7);
        if (symbol + repeats > lengths.size()) {
            refuse("repeats a length past its alphabet");
        }
        const std::uint8_t length = code == 16 ? previous : 0;
        for (std::size_t k = 0; k < repeats; ++k) {
            lengths[symbol++] = length;
        }
    }
    return PrefixCode::fromLengths(lengths);
}

}  // namespace

PrefixCode PrefixCode::read(LosslessBitReader& bits, int alphabet) {
    return bits.read(1) == 1 ? readSimple(bits, alphabet) : readNormal(bits, alphabet);
}

PrefixCode PrefixCode::fromLengths(const std::vector<std::uint8_t>& lengths) {
    std::array<int, most_length + 1> counts{};
    int used = 0;
    std::size_t last_used = 0;
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        if (lengths[symbol] != 0) {
            ++counts[lengths[symbol]];
            ++used;
            last_used = symbol;
        }
    }
    PrefixCode code;
    if (used <= 1) {
        if (used == 0) {
            refuse("has no symbol");
        }
        // With table_bits still 0, readSymbol peeks no bits and finds this entry at index 0.
        code.table.push_back({static_cast<std::uint16_t>(last_used), 0});
        return code;
    }
    // Words still free at each length, and where the canonical words of each length start.
    std::int64_t free_words = 1;
    std::array<std::uint32_t, most_length + 1> next_word{};
    std::uint32_t word = 0;
    for (int length = 1; length <= most_length; ++length) {
        // Each further bit doubles the free words, then this length's symbols take theirs: lengths
        // 1, 2, 2 leave 1, then 0, while 1, 1, 1 gives -1.
        free_words = free_words * 2 - counts[static_cast<std::size_t>(length)];
        if (free_words < 0) {
            refuse("gives more words than its lengths allow");
        }
        // Relies on counts[0] staying 0, unused symbols being left out of the count. Lengths 1, 2,
        // 2 start at word 0 for one bit and 10 for two.
        word = (word + static_cast<std::uint32_t>(counts[static_cast<std::size_t>(length - 1)]))
               << 1;
        next_word[static_cast<std::size_t>(length)] = word;
        if (counts[static_cast<std::size_t>(length)] != 0) {
            code.table_bits = length;
        }
    }
    if (free_words != 0) {
        refuse("leaves words unused");
    }
    code.table.resize(std::size_t{1} << code.table_bits);
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        const int length = lengths[symbol];
        if (length == 0) {
            continue;
        }
        const std::uint32_t first = reversed(next_word[static_cast<std::size_t>(length)]++, length);
        // The index bits above a word belong to whatever follows it, so every index with the word
        // in its low bits gets the entry: in a table of 8, the one-bit word 0 fills 0, 2, 4 and 6.
        for (std::size_t at = first; at < code.table.size(); at += std::size_t{1} << length) {
            code.table[at] = {static_cast<std::uint16_t>(symbol),
                              static_cast<std::uint8_t>(length)};
        }
    }
    return code;
}

}  // namespace picture
