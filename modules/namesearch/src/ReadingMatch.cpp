#include "ReadingMatch.h"

#include <algorithm>

#include "namesearch/HanReadings.h"
#include "text/Utf8.h"

using text::nextCodePoint;

namespace namesearch {

namespace {

// Kinds of path through the name, by how they began and how they were typed; the numbers are the
// ReadingMatch values, so the smaller is the better. Typing one character by its initial moves a
// path from "full" to "initials".
constexpr int inside = 1;
constexpr int initials = 2;
constexpr int kinds = 4;

constexpr std::uint64_t bitAt(std::size_t position) {
    return std::uint64_t{1} << position;
}

}  // namespace

// The set of typed positions each kind of path has reached, and the best kind that has typed the
// whole text.
struct ReadingMatcher::Paths {
    std::uint64_t at[kinds] = {};
    int best = kinds;
};

ReadingMatcher::ReadingMatcher(std::u32string_view typed_text) : typed(typed_text) {
    if (typed.empty() || typed.size() > max_typed_for_readings) {
        return;
    }
    for (std::size_t p = 0; p < typed.size(); ++p) {
        if (typed[p] < ascii.size()) {
            ascii[typed[p]] |= bitAt(p);
        } else {
            all_ascii = false;
        }
    }
    syllables.resize(han::syllableCount());
    for (std::size_t id = 0; id < syllables.size(); ++id) {
        const std::string_view text = han::syllableText(static_cast<std::uint16_t>(id));
        Syllable& syllable = syllables[id];
        syllable.length = static_cast<std::uint8_t>(text.size());
        const std::uint64_t starts = ascii[static_cast<unsigned char>(text.front())];
        syllable.initial = text.size() > 1 ? starts : 0;
        // Only where the typed text holds the first letter can the syllable begin.
        for (std::uint64_t bits = starts; bits != 0; bits &= bits - 1) {
            const auto from = static_cast<std::size_t>(__builtin_ctzll(bits));
            const std::size_t rest = std::min(text.size(), typed.size() - from);
            if (!std::equal(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(rest),
                            typed.begin() + static_cast<std::ptrdiff_t>(from))) {
                continue;
            }
            (rest == text.size() ? syllable.full : syllable.ends_inside) |= bitAt(from);
        }
    }
}

std::uint64_t ReadingMatcher::literal(char32_t character) const {
    if (character < ascii.size()) {
        return ascii[character];
    }
    std::uint64_t positions = 0;
    if (!all_ascii) {
        for (std::size_t p = 0; p < typed.size(); ++p) {
            positions |= typed[p] == character ? bitAt(p) : 0;
        }
    }
    return positions;
}

ReadingMatch ReadingMatcher::match(std::string_view name, ReadingMatch worst,
                                   std::size_t& work) const {
    if (syllables.empty()) {
        return ReadingMatch::none;
    }
    const int last_kind = std::min(static_cast<int>(worst), kinds - 1);
    Paths paths;
    paths.at[0] = 1;
    for (std::size_t at = 0; at < name.size();) {
        if (work == 0) {
            return ReadingMatch::none;
        }
        if (at > 0 && last_kind >= inside) {
            paths.at[inside] |= 1;
        }
        step(nextCodePoint(name, at), paths, last_kind, work);
        // Paths of a kind no better than the best found can't improve it, and new ones start
        // inside the name.
        bool improvable = paths.best > inside && last_kind >= inside;
        for (int kind = 0; kind < std::min(paths.best, last_kind + 1); ++kind) {
            improvable = improvable || paths.at[kind] != 0;
        }
        if (!improvable) {
            break;
        }
    }
    return paths.best <= last_kind ? static_cast<ReadingMatch>(paths.best) : ReadingMatch::none;
}

// Moves every path across one character of the name.
void ReadingMatcher::step(char32_t character, Paths& paths, int last_kind,
                          std::size_t& work) const {
    const han::Readings readings = han::readingsOf(character);
    const std::uint64_t same = literal(character);
    const auto cost = static_cast<std::size_t>(1 + (readings.end() - readings.begin()));
    Paths next;
    next.best = paths.best;
    for (int kind = 0; kind <= last_kind; ++kind) {
        const std::uint64_t from = paths.at[kind];
        if (from == 0) {
            continue;
        }
        work -= std::min(work, cost);
        next.at[kind] |= (from & same) << 1;
        for (const std::uint16_t id : readings) {
            const Syllable& syllable = syllables[id];
            next.at[kind] |= (from & syllable.full) << syllable.length;
            next.at[kind | initials] |= (from & syllable.initial) << 1;
            if ((from & syllable.ends_inside) != 0) {
                next.best = std::min(next.best, kind);
            }
        }
    }
    const std::uint64_t whole = bitAt(typed.size());
    for (int kind = 0; kind < kinds; ++kind) {
        if (kind > last_kind) {
            next.at[kind] = 0;
        } else if ((next.at[kind] & whole) != 0) {
            next.best = std::min(next.best, kind);
            next.at[kind] &= ~whole;
        }
    }
    paths = next;
}

}  // namespace namesearch
