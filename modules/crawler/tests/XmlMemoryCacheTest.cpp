#include <gtest/gtest.h>
#include <libxml/xmlmemory.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

// The cache stands in for malloc under libxml2 and under anything else in the process that uses
// libxml2, so its blocks must stay interchangeable with malloc's in every direction.

namespace {

void* filled(void* block, std::size_t size, char mark) {
    return std::memset(block, mark, size);
}

bool holds(const void* block, std::size_t size, char mark) {
    const auto* bytes = static_cast<const char*>(block);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != mark) {
            return false;
        }
    }
    return true;
}

TEST(XmlMemoryCacheTest, GrowsAndShrinksBlocksKeepingTheirContent) {
    struct Case {
        std::size_t from;
        std::size_t to;
    };
    // Within a size, across sizes it keeps, into and out of sizes it leaves to malloc.
    const Case cases[] = {{8, 20},      {20, 8},     {30, 200},    {200, 30},   {600, 1000},
                          {1000, 5000}, {5000, 100}, {5000, 9000}, {9000, 5000}};
    for (const Case& c : cases) {
        void* block = filled(xmlMalloc(c.from), c.from, 'a');
        block = xmlRealloc(block, c.to);
        ASSERT_NE(block, nullptr) << c.from << " -> " << c.to;
        EXPECT_TRUE(holds(block, std::min(c.from, c.to), 'a')) << c.from << " -> " << c.to;
        filled(block, c.to, 'b');
        xmlFree(block);
    }
}

TEST(XmlMemoryCacheTest, ItsBlocksAndMallocsAreInterchangeable) {
    // Released by free() and grown by realloc() after coming from libxml2's functions…
    for (std::size_t size : {1, 24, 100, 1032, 4096}) {
        void* block = filled(xmlMalloc(size), size, 'c');
        block = std::realloc(block, size * 2);
        ASSERT_TRUE(holds(block, size, 'c'));
        std::free(block);
        xmlFree(xmlMalloc(size));  // taken from and returned to the cache
        std::free(xmlMalloc(size));
    }
    char* copy = xmlMemStrdup("姬秋丽");
    EXPECT_STREQ(copy, "姬秋丽");
    std::free(copy);

    // …and malloc's blocks released and grown by libxml2's.
    for (std::size_t size : {1, 24, 100, 1032, 4096}) {
        void* block = filled(std::malloc(size), size, 'd');
        block = xmlRealloc(block, size + 7);
        ASSERT_TRUE(holds(block, size, 'd'));
        xmlFree(block);
        xmlFree(std::malloc(size));
    }
}

#ifdef __GLIBC__
TEST(XmlMemoryCacheTest, AThreadGivesItsKeptBlocksBackWhenItEnds) {
    // Every update runs on a new thread; what each one kept must not stay behind it. Some of the
    // blocks each thread releases were made on another thread, as the window's thread may release
    // what the update's made.
    constexpr int kThreads = 40;
    constexpr int kBlocksPerThread = 3000;  // about 400 KB each
    auto blocks = [](int count) {
        std::vector<void*> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(xmlMalloc(16 + static_cast<std::size_t>(i % 32) * 16));
        }
        return made;
    };
    const std::size_t in_use_before = mallinfo2().uordblks;
    for (int round = 0; round < kThreads; ++round) {
        std::vector<void*> from_here = blocks(kBlocksPerThread / 2);
        std::thread([&] {
            for (int pass = 0; pass < 3; ++pass) {
                for (void* block : blocks(kBlocksPerThread / 2)) {
                    xmlFree(block);
                }
            }
            for (void* block : from_here) {
                xmlFree(block);
            }
        }).join();
    }
    const std::size_t in_use_after = mallinfo2().uordblks;
    EXPECT_LT(in_use_after, in_use_before + 2 * 1024 * 1024)
        << "in use before: " << in_use_before << ", after: " << in_use_after;
}
#endif

}  // namespace
