#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "namesearch/NameIndex.h"

// The ranks themselves are checked on the window's proposal model; these are the index's own
// limits and the pruning behind the limit.
namespace {

using Names = std::vector<std::string>;

// Many names of every rank for "h": prefix (h...), infix (...h...), readings of 黑/红/花 at the
// start or inside, by initials, and none at all.
Names mixedCollection() {
    Names names;
    const char* const shapes[] = {"h%d", "a h%d", "黑%d", "玉黑%d", "花%d号", "虹%d", "玉%d", "露%d"};
    for (const char* shape : shapes) {
        for (int k = 0; k < 30; ++k) {
            char name[32];
            std::snprintf(name, sizeof name, shape, k);
            names.emplace_back(name);
        }
    }
    return names;
}

TEST(NameIndexTest, AShortLimitKeepsTheHeadOfTheFullOrder) {
    const NameIndex index(mixedCollection());
    for (const char* typed : {"h", "hei", "玉", "y", "1", "黑1", "yh", "l"}) {
        const Names all = index.propose(typed, 1'000);
        for (const std::size_t limit : {1, 5, 12, 29, 31, 45, 70}) {
            const Names head(all.begin(), all.begin() + std::min(limit, all.size()));
            EXPECT_EQ(index.propose(typed, limit), head) << typed << " limit " << limit;
        }
    }
}

TEST(NameIndexTest, HostileNamesAreBoundedAndNeverBreakMatching) {
    Names names = {std::string("\xff\xfe\x80", 3), std::string("黑\xe9", 4), "",
                   std::string(NameIndex::kMaxNameBytes + 1, 'h'),
                   std::string(NameIndex::kMaxNameBytes, 'h'), "熊童子", "熊童子"};
    const NameIndex index(names);
    // The empty, the over-long and the repeated name are left out.
    EXPECT_EQ(index.size(), 4u);
    EXPECT_EQ(index.propose("黑", 10), (Names{std::string("黑\xe9", 4)}));
    EXPECT_EQ(index.propose("\xef\xbf\xbd", 10).size(), 2u) << "malformed bytes read as U+FFFD";
    EXPECT_EQ(index.propose("hh", 10), (Names{std::string(NameIndex::kMaxNameBytes, 'h')}));
    // Typed text past what readings are matched for still matches literally.
    EXPECT_EQ(index.propose(std::string(100, 'h'), 10).size(), 1u);
    EXPECT_TRUE(index.propose(std::string(100, 'x'), 10).empty());
    EXPECT_TRUE(index.propose("xtz", 0).empty());
}

TEST(NameIndexTest, AtMostTheBoundOfNamesIsKept) {
    Names names;
    for (std::size_t k = 0; k <= NameIndex::kMaxNames; ++k) {
        names.push_back("n" + std::to_string(k));
    }
    const NameIndex index(names);
    EXPECT_EQ(index.size(), NameIndex::kMaxNames);
    EXPECT_GT(index.memoryBytes(), 0u);
}

}  // namespace
