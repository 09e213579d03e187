#pragma once

#include <cstddef>
#include <string_view>

// How typed letters meet a name through its characters' readings, best first. Typed text follows
// the name from one of its characters on, each character typed as one of its readings in full or
// by the reading's first letter; the typed text may end inside a reading. Letters, digits and
// characters without readings are typed as themselves.
enum class ReadingMatch {
    fullFromStart,       // "xiongtong" for 熊童子
    fullInside,          // "tongzi" for 熊童子
    initialsFromStart,   // "xtz", "xiongtz" for 熊童子
    initialsInside,      // "tz" for 熊童子
    none,
};

// Typed text longer than this is not matched through readings (positions are kept in a 64-bit set).
constexpr std::size_t kMaxTypedForReadings = 63;

// Both texts already folded (TextFold.h).
ReadingMatch matchReadings(std::u32string_view name, std::u32string_view typed);
