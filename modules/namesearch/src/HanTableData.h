#pragma once

#include <cstddef>
#include <cstdint>

// The arrays make_han_table.py writes at build time from the Unihan database; HanReadings.cpp is
// the only reader, and the layout is described there.
namespace namesearch::han::table {

extern const char syllable_text[];
extern const std::uint16_t syllable_offsets[];
extern const std::size_t syllable_count;
extern const std::uint16_t first_reading[];
extern const std::uint16_t readings[];
extern const std::uint16_t traditional[];
extern const std::uint16_t simplified[];
extern const std::size_t variant_count;

}  // namespace namesearch::han::table
