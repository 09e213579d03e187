#pragma once

#include <string>

namespace namesearch {

// How typed text and names are made comparable: letters without case (full-width ones, which a
// Chinese input method types in its full-width mode, as their ASCII forms), and, for the variant
// comparison only, traditional characters as their simplified forms.
char32_t foldCase(char32_t character);
std::u32string foldCase(std::u32string text);
std::u32string simplify(std::u32string text);

}  // namespace namesearch
