#pragma once

#include <cstddef>
#include <cstdint>

// The arrays make_han_table.py writes at build time from the Unihan database; HanReadings.cpp is
// the only reader, and the layout is described there.
namespace hantable {

extern const char kSyllableText[];
extern const std::uint16_t kSyllableOffsets[];
extern const std::size_t kSyllableCount;
extern const std::uint16_t kFirstReading[];
extern const std::uint16_t kReadings[];
extern const std::uint16_t kTraditional[];
extern const std::uint16_t kSimplified[];
extern const std::size_t kVariantCount;

}  // namespace hantable
