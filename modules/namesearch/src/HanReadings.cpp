#include "namesearch/HanReadings.h"

#include <algorithm>
#include <iterator>

#include "HanTableData.h"

namespace namesearch::han {

namespace {

// The table's slots cover these code point ranges one after the other.
struct Range {
    char32_t low;
    char32_t high;
};
constexpr Range ranges[] = {{0x3400, 0xA000}, {0xF900, 0xFB00}};

// The slot of a covered character, or -1.
long slotOf(char32_t character) {
    long slot = 0;
    for (const Range& range : ranges) {
        if (character >= range.low && character < range.high) {
            return slot + static_cast<long>(character - range.low);
        }
        slot += static_cast<long>(range.high - range.low);
    }
    return -1;
}

}  // namespace

Readings readingsOf(char32_t character) {
    const long slot = slotOf(character);
    if (slot < 0) {
        return {};
    }
    return {table::readings + table::first_reading[slot],
            table::readings + table::first_reading[slot + 1]};
}

std::size_t syllableCount() {
    return table::syllable_count;
}

std::string_view syllableText(std::uint16_t syllable) {
    if (syllable >= table::syllable_count) {
        return {};
    }
    const std::uint16_t begin = table::syllable_offsets[syllable];
    return {table::syllable_text + begin,
            static_cast<std::size_t>(table::syllable_offsets[syllable + 1] - begin)};
}

char32_t simplifiedOf(char32_t character) {
    // Letters, digits and punctuation come before every traditional character: description lines
    // are full of them, and each would otherwise cost a search of the table.
    if (character > 0xFFFF || character < table::traditional[0]) {
        return character;
    }
    const std::uint16_t* first = table::traditional;
    const std::uint16_t* last = first + table::variant_count;
    const std::uint16_t* found = std::lower_bound(first, last, character);
    if (found == last || *found != character) {
        return character;
    }
    return table::simplified[found - first];
}

bool isSimplifiedForm(char32_t character) {
    const std::uint16_t* last = table::simplified + table::variant_count;
    return character <= 0xFFFF && std::find(table::simplified, last, character) != last;
}

}  // namespace namesearch::han
