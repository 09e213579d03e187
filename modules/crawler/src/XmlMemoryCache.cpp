#include "XmlMemoryCache.h"

#include <libxml/xmlmemory.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Only where the C library can tell a block's size, and not where a memory checker must see every
// release to find a block used after it.
#if defined(__SANITIZE_ADDRESS__)
#define HALVORIN_XML_CACHE_OFF
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVORIN_XML_CACHE_OFF
#endif
#endif
#if !defined(__GLIBC__)
#define HALVORIN_XML_CACHE_OFF
#endif

#ifndef HALVORIN_XML_CACHE_OFF
#include <malloc.h>

// Every block handed out here is an ordinary malloc() block: a block from this cache may be
// released by free() or grown by realloc(), and a block malloc() made before the cache was
// installed may come back to it. Released small blocks are only kept, per thread, for the next
// request of their size instead of going back to malloc.
namespace {

// glibc's small blocks offer 24, 40, 56, … bytes; bin k holds blocks offering at least
// kSmallest + k * kStep bytes, so any block in it serves a request of that size.
constexpr std::size_t kSmallest = 24;
constexpr std::size_t kStep = 16;
constexpr std::size_t kBins = 64;
constexpr std::size_t kLargest = kSmallest + (kBins - 1) * kStep;

// A 10 KB page's tree takes about 140 KB of blocks, a 50 KB page's about 540 KB; a larger page's
// blocks beyond this go back to malloc as before.
constexpr std::size_t kMaxCachedBytes = 1024 * 1024;

struct FreeBlock {
    std::uintptr_t next;  // mangled, see link()
};

// The links live in released blocks, where a write through a dangling pointer would land. They are
// stored mangled with their own address, as glibc stores its own, so that such a write can't
// simply choose where the next block is handed out.
std::uintptr_t link(const FreeBlock* at, const FreeBlock* next) {
    return reinterpret_cast<std::uintptr_t>(next) ^ (reinterpret_cast<std::uintptr_t>(at) >> 12);
}

FreeBlock* follow(const FreeBlock* at) {
    const std::uintptr_t next = at->next ^ (reinterpret_cast<std::uintptr_t>(at) >> 12);
    if (next % alignof(std::max_align_t) != 0) {
        std::abort();  // the list was overwritten: nothing in it can be trusted
    }
    return reinterpret_cast<FreeBlock*>(next);
}

enum class CacheState : unsigned char { unused, live, released };

// Plain thread-local data, valid until the thread is gone, so that blocks libxml2 releases while
// the thread ends (after `ThreadCache` below was destroyed) still find their way: to free().
struct CacheBins {
    std::array<FreeBlock*, kBins> heads;
    std::size_t cached_bytes;
    CacheState state;
};
thread_local CacheBins bins{};

// Gives every kept block back to malloc when its thread ends: each update runs on a new thread.
struct ThreadCache {
    ThreadCache() { bins.state = CacheState::live; }
    ThreadCache(const ThreadCache&) = delete;
    ThreadCache& operator=(const ThreadCache&) = delete;
    ~ThreadCache() {
        bins.state = CacheState::released;
        for (FreeBlock*& head : bins.heads) {
            while (head != nullptr) {
                FreeBlock* block = head;
                head = follow(block);
                std::free(block);
            }
        }
        bins.cached_bytes = 0;
    }
};

std::size_t requestBin(std::size_t size) {
    return size <= kSmallest ? 0 : (size - kSmallest + kStep - 1) / kStep;
}

void* cachedMalloc(std::size_t size) {
    if (size > kLargest) {
        return std::malloc(size);
    }
    if (bins.state == CacheState::unused) {
        thread_local ThreadCache cache;
    }
    const std::size_t bin = requestBin(size);
    FreeBlock* block = bins.heads[bin];
    if (block == nullptr || bins.state != CacheState::live) {
        return std::malloc(size);
    }
    bins.heads[bin] = follow(block);
    bins.cached_bytes -= kSmallest + bin * kStep;
    return block;
}

void cachedFree(void* memory) {
    if (memory == nullptr) {
        return;
    }
    // A thread that never allocated here (one ending, say) has nothing to keep blocks for.
    const std::size_t usable = malloc_usable_size(memory);
    if (bins.state == CacheState::live && usable >= kSmallest && usable < kLargest + kStep) {
        const std::size_t bin = (usable - kSmallest) / kStep;
        const std::size_t kept = kSmallest + bin * kStep;
        if (bins.cached_bytes + kept <= kMaxCachedBytes) {
            auto* block = static_cast<FreeBlock*>(memory);
            block->next = link(block, bins.heads[bin]);
            bins.heads[bin] = block;
            bins.cached_bytes += kept;
            return;
        }
    }
    std::free(memory);
}

// Growing text and tables goes through the bins too: a block grown by realloc() alone would be
// released into a larger bin than it was taken from, page after page, until the cache held only
// sizes nobody asks for.
void* cachedRealloc(void* memory, std::size_t size) {
    if (memory == nullptr) {
        return cachedMalloc(size);
    }
    const std::size_t usable = malloc_usable_size(memory);
    if (usable > kLargest && size > kLargest) {
        return std::realloc(memory, size);
    }
    if (size <= usable && size > usable / 2) {
        return memory;
    }
    void* moved = cachedMalloc(size);
    if (moved != nullptr) {
        std::memcpy(moved, memory, size < usable ? size : usable);
        cachedFree(memory);
    }
    return moved;
}

char* cachedStrdup(const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    void* copy = cachedMalloc(size);
    return copy != nullptr ? static_cast<char*>(std::memcpy(copy, text, size)) : nullptr;
}

// Installed while the program loads, before any thread can be using libxml2.
const bool installed = xmlMemSetup(cachedFree, cachedMalloc, cachedRealloc, cachedStrdup) == 0;

}  // namespace

bool xmlMemoryCacheInstalled() {
    return installed;
}

#else

bool xmlMemoryCacheInstalled() {
    return false;
}

#endif
