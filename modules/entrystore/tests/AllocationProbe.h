#pragma once

#include <cstddef>

// The largest single allocation made through operator new since the last reset. This test binary
// replaces the global operator new to keep it, so that a test can see that a declared length was
// not trusted beyond the bytes present.
void resetLargestAllocation();
std::size_t largestAllocation();

// The bytes of every allocation through operator new since the last reset, added up: a bound on
// the most a piece of code held at once.
void resetTotalAllocated();
std::size_t totalAllocated();
