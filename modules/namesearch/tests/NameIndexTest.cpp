#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "namesearch/NameIndex.h"

namespace namesearch {

// The ranks themselves are checked in NameRankingTest.cpp; these are the index's own limits and
// the pruning behind the limit.
namespace {

using Names = std::vector<std::string>;

// Many names of every rank for "h": prefix (h...), infix (...h...), readings of 黑/红/花 at the
// start or inside, by initials, and none at all.
Names mixedCollection() {
    Names names;
    const char* const shapes[] = {"h%d",    "a h%d", "黑%d", "玉黑%d",
                                  "花%d号", "虹%d",  "玉%d", "露%d"};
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
    Names names = {std::string("\xff\xfe\x80", 3),
                   std::string("黑\xe9", 4),
                   "",
                   std::string(NameIndex::max_name_bytes + 1, 'h'),
                   std::string(NameIndex::max_name_bytes, 'h'),
                   "熊童子",
                   "熊童子"};
    const NameIndex index(names);
    // The empty, the over-long and the repeated name are left out.
    EXPECT_EQ(index.size(), 4u);
    EXPECT_EQ(index.propose("黑", 10), (Names{std::string("黑\xe9", 4)}));
    EXPECT_EQ(index.propose("\xef\xbf\xbd", 10).size(), 2u) << "malformed bytes read as U+FFFD";
    EXPECT_EQ(index.propose("hh", 10), (Names{std::string(NameIndex::max_name_bytes, 'h')}));
    // Typed text past what readings are matched for still matches literally.
    EXPECT_EQ(index.propose(std::string(100, 'h'), 10).size(), 1u);
    EXPECT_TRUE(index.propose(std::string(100, 'x'), 10).empty());
    EXPECT_TRUE(index.propose("xtz", 0).empty());
}

// Names are ruled out by the bytes they lack before they are compared: a character of any length
// or range, typed as written or in a form folding changes, still finds the name holding it.
TEST(NameIndexTest, ACharacterOfAnyKindFindsTheNameHoldingIt) {
    const char* const characters[] = {
        "h", "H", "7", "-", "é", "É", "ω", "Ｈ", "一", "熊", "龍", "\xef\xbf\xbd", "𠀀", "🌵"};
    Names names;
    for (const char* character : characters) {
        names.push_back(std::string("甲") + character + "乙");
    }
    names.emplace_back("甲\xff乙");
    const NameIndex index(names);
    for (const char* character : characters) {
        const Names proposed = index.propose(character, 100);
        EXPECT_NE(std::find(proposed.begin(), proposed.end(), std::string("甲") + character + "乙"),
                  proposed.end())
            << character;
    }
    const Names replaced = index.propose("\xef\xbf\xbd", 100);
    EXPECT_NE(std::find(replaced.begin(), replaced.end(), "甲\xff乙"), replaced.end())
        << "a malformed byte is held as U+FFFD";
}

// Long names of characters read several ways, and traditional ones, make matching through readings
// and simplified forms costly: a keystroke does a bounded amount of it, and the names it doesn't
// reach are still found by their text.
TEST(NameIndexTest, CostlyNamesLeaveTextMatchesFound) {
    std::string costly;
    while (costly.size() + 3 + 5 <= NameIndex::max_name_bytes) {
        costly += "長";
    }
    Names names;
    for (int k = 0; k < 20'000; ++k) {
        names.push_back(costly + std::to_string(k));
    }
    // After every other name (龘 comes after 長), and in a rank of its own.
    names.push_back("龘zhangzhangx");
    names.push_back("龘長長長");
    const NameIndex index(names);
    EXPECT_EQ(index.propose("zhangzhangx", 10), (Names{"龘zhangzhangx"}));
    EXPECT_EQ(index.propose("龘長", 10), (Names{"龘長長長"}));
    // Names reached within the bound match through readings and simplified forms as always.
    EXPECT_EQ(index.propose("zhangzhang", 2), (Names{"龘zhangzhangx", costly + "0"}));
    EXPECT_EQ(index.propose("长长长", 1), (Names{costly + "0"}));
}

// Names that folding changes are kept folded up to a bound; past it a name is compared as written,
// so found by what folding leaves as it is, and a malformed one, which matching couldn't read as
// written, is left out.
TEST(NameIndexTest, FoldedCopiesAreBounded) {
    const std::size_t count = NameIndex::max_folded_bytes / NameIndex::max_name_bytes + 1;
    Names names;
    for (std::size_t k = 0; k < count; ++k) {
        std::string name = "Q" + std::to_string(100'000 + k);
        name.resize(NameIndex::max_name_bytes, 'X');
        names.push_back(name);
    }
    names.push_back("R" + std::string(NameIndex::max_name_bytes - 1, '\xff'));
    const NameIndex index(names);
    EXPECT_EQ(index.size(), count);
    const std::string digits = names[count - 1].substr(1, 6);
    EXPECT_EQ(index.propose("q100000", 5), (Names{names.front()}));
    EXPECT_EQ(index.propose(digits, 5), (Names{names[count - 1]}));
    EXPECT_TRUE(index.propose("q" + digits, 5).empty());
}

TEST(NameIndexTest, AtMostTheBoundOfNamesIsKept) {
    Names names;
    for (std::size_t k = 0; k <= NameIndex::max_names; ++k) {
        names.push_back("n" + std::to_string(k));
    }
    const NameIndex index(names);
    EXPECT_EQ(index.size(), NameIndex::max_names);
    EXPECT_GT(index.memoryBytes(), 0u);
}

}  // namespace

}  // namespace namesearch
