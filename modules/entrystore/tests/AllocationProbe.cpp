/*
 * Keeps running figures in atomics for allocations made on any thread, from replaced global
 * operators that rest on malloc and free.
 */
#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> largest{0};
std::atomic<std::size_t> total{0};
}  // namespace

void resetLargestAllocation() {
    largest = 0;
}
std::size_t largestAllocation() {
    return largest;
}

void resetTotalAllocated() {
    total = 0;
}
std::size_t totalAllocated() {
    return total;
}

void* operator new(std::size_t size) {
    total += size;
    std::size_t seen = largest.load();
    // A failed exchange reloads seen, so a smaller size never overwrites another thread's larger
    // one.
    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
    }
    // malloc(0) may return null, which would pass for exhaustion.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
