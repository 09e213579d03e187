#include "namesearch/HanReadings.h"

#include <algorithm>
#include <iterator>

#include "HanTableData.h"

namespace han {

namespace {

// The table's slots cover these code point ranges one after the other.
struct Range {
    char32_t low;
    char32_t high;
};
constexpr Range kRanges[] = {{0x3400, 0xA000}, {0xF900, 0xFB00}};

// The slot of a covered character, or -1.
long slotOf(char32_t character) {
    long slot = 0;
    for (const Range& range : kRanges) {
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
    return {hantable::kReadings + hantable::kFirstReading[slot],
            hantable::kReadings + hantable::kFirstReading[slot + 1]};
}

std::string_view syllableText(std::uint16_t syllable) {
    if (syllable >= hantable::kSyllableCount) {
        return {};
    }
    const std::uint16_t begin = hantable::kSyllableOffsets[syllable];
    return {hantable::kSyllableText + begin,
            static_cast<std::size_t>(hantable::kSyllableOffsets[syllable + 1] - begin)};
}

char32_t simplifiedOf(char32_t character) {
    if (character > 0xFFFF) {
        return character;
    }
    const std::uint16_t* first = hantable::kTraditional;
    const std::uint16_t* last = first + hantable::kVariantCount;
    const std::uint16_t* found = std::lower_bound(first, last, character);
    if (found == last || *found != character) {
        return character;
    }
    return hantable::kSimplified[found - first];
}

}  // namespace han
