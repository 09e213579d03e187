#pragma once

#include <array>

namespace text {

// The symbols a description's rating lines repeat, one for each point: ease of growing, sunlight
// and watering. Each is a single code point, with no variation selector after it, in UTF-8.
inline constexpr const char* star = "\u2B50";
inline constexpr const char* sun = "\u2600";
inline constexpr const char* drop = "\U0001F4A7";
inline constexpr std::array<const char*, 3> rating_symbols = {star, sun, drop};

}  // namespace text
