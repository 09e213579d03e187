#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Readings and simplified forms of Han characters, from a table generated at build time out of the
// Unicode Consortium's Unihan database.
namespace namesearch::han {

// A character's common readings as syllable numbers, the customary reading first; empty for
// characters the table does not cover.
struct Readings {
    const std::uint16_t* first = nullptr;
    const std::uint16_t* last = nullptr;

    const std::uint16_t* begin() const { return first; }
    const std::uint16_t* end() const { return last; }
    bool empty() const { return first == last; }
};

Readings readingsOf(char32_t character);
// Syllables are numbered from 0 to syllableCount() - 1.
std::size_t syllableCount();
// A syllable as typed without tones: lower-case ASCII letters, "ü" written "v" (or "u").
std::string_view syllableText(std::uint16_t syllable);
// The simplified form of a traditional character; any other character unchanged.
char32_t simplifiedOf(char32_t character);
// Whether some traditional character has this one as its simplified form.
bool isSimplifiedForm(char32_t character);

}  // namespace namesearch::han
