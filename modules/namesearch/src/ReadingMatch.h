#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace namesearch {

// How typed letters meet a name through its characters' readings, best first. Typed text follows
// the name from one of its characters on, each character typed as one of its readings in full or
// by the reading's first letter; the typed text may end inside a reading. Letters, digits and
// characters without readings are typed as themselves.
enum class ReadingMatch {
    full_from_start,      // "xiongtong" for 熊童子
    full_inside,          // "tongzi" for 熊童子
    initials_from_start,  // "xtz", "xiongtz" for 熊童子
    initials_inside,      // "tz" for 熊童子
    none,
};

// Typed text longer than this is not matched through readings (positions are kept in a 64-bit set).
constexpr std::size_t max_typed_for_readings = 63;

// One typed text, prepared once per keystroke for matching every name through readings: for each
// syllable, the typed positions from which it is typed in full and those from which the typed text
// ends inside it. A name then costs a few mask operations per reading of each of its characters,
// whatever the typed text's length.
class ReadingMatcher {
public:
    // Typed text already folded (TextFold.h).
    explicit ReadingMatcher(std::u32string_view typed);

    // `name` folded, as well-formed UTF-8. Matches worse than `worst` are not looked for. Each
    // character costs `work` a unit per reading and path kind it is tried for; when `work` runs
    // out, the name and every later one read as matching none.
    ReadingMatch match(std::string_view name, ReadingMatch worst, std::size_t& work) const;

private:
    // Typed positions as bits: bit p is "typed up to p"; bit `size` is the whole text.
    struct Syllable {
        std::uint64_t full = 0;
        std::uint64_t ends_inside = 0;
        // Typed positions holding the syllable's first letter, when it has more than one letter.
        std::uint64_t initial = 0;
        std::uint8_t length = 0;
    };
    struct Paths;

    std::uint64_t literal(char32_t character) const;
    void step(char32_t character, Paths& paths, int last_kind, std::size_t& work) const;

    std::u32string typed;
    std::vector<Syllable> syllables;
    // Positions of each ASCII character in the typed text; other characters are looked up.
    std::array<std::uint64_t, 128> ascii{};
    bool all_ascii = true;
};

}  // namespace namesearch
