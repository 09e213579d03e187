#include "ReadingMatch.h"

#include <algorithm>
#include <cstdint>

#include "namesearch/HanReadings.h"

namespace {

// Paths through the name, by how they began and how they were typed; the numbers are the
// ReadingMatch values, so the smaller is the better. Typing one character by its initial moves a
// path from "full" to "initials".
constexpr int kInside = 1;
constexpr int kInitials = 2;
constexpr int kKinds = 4;

int lowestBit(std::uint64_t bits) {
    return __builtin_ctzll(bits);
}

// The set of typed positions each kind of path has reached, and the best kind that has typed the
// whole text.
struct Paths {
    std::uint64_t at[kKinds] = {};
    int best = kKinds;
};

bool typedStartsWith(std::u32string_view typed, std::size_t from, std::string_view syllable) {
    for (std::size_t k = 0; k < syllable.size(); ++k) {
        if (typed[from + k] != static_cast<unsigned char>(syllable[k])) {
            return false;
        }
    }
    return true;
}

// Moves one path at typed position `from` across `character`.
void step(char32_t character, std::u32string_view typed, std::size_t from, int kind, Paths& next) {
    if (typed[from] == character) {
        next.at[kind] |= std::uint64_t{1} << (from + 1);
    }
    const std::size_t rest = typed.size() - from;
    for (const std::uint16_t syllable : han::readingsOf(character)) {
        const std::string_view text = han::syllableText(syllable);
        if (rest >= text.size()) {
            if (typedStartsWith(typed, from, text)) {
                next.at[kind] |= std::uint64_t{1} << (from + text.size());
            }
        } else if (typedStartsWith(typed, from, text.substr(0, rest))) {
            // The typed text ends inside this reading.
            next.best = std::min(next.best, kind);
        }
        if (text.size() > 1 && typed[from] == static_cast<unsigned char>(text[0])) {
            next.at[kind | kInitials] |= std::uint64_t{1} << (from + 1);
        }
    }
}

}  // namespace

ReadingMatch matchReadings(std::u32string_view name, std::u32string_view typed) {
    if (typed.empty() || typed.size() > kMaxTypedForReadings) {
        return ReadingMatch::none;
    }
    const std::uint64_t whole = std::uint64_t{1} << typed.size();
    Paths paths;
    paths.at[0] = 1;
    for (std::size_t i = 0; i < name.size() && paths.best != 0; ++i) {
        if (i > 0) {
            paths.at[kInside] |= 1;
        }
        Paths next;
        next.best = paths.best;
        for (int kind = 0; kind < kKinds; ++kind) {
            for (std::uint64_t bits = paths.at[kind]; bits != 0; bits &= bits - 1) {
                step(name[i], typed, static_cast<std::size_t>(lowestBit(bits)), kind, next);
            }
        }
        for (int kind = 0; kind < kKinds; ++kind) {
            if (next.at[kind] & whole) {
                next.best = std::min(next.best, kind);
                next.at[kind] &= ~whole;
            }
        }
        paths = next;
    }
    return static_cast<ReadingMatch>(paths.best);
}
