#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "namesearch/NameIndex.h"

namespace namesearch {
namespace {

using Names = std::vector<std::string>;

// As many as the name field's popup shows.
constexpr std::size_t screenful = 10;

struct Case {
    const char* what;
    const char* typed;
    Names expected;
};

// 长 reads zhang (its customary reading) and chang; 小 sorts before 熊, and 熊 before 黄.
TEST(NameRankingTest, ProposesByRankThenName) {
    const NameIndex index(
        Names{"熊童子", "熊童子锦", "黄熊", "小熊", "黑法师", "长寿花", "玉露", "Echeveria Lola"});
    const Case cases[] = {
        {"prefix", "熊童", {"熊童子", "熊童子锦"}},
        {"prefix before infix, whatever the names' order",
         "熊",
         {"熊童子", "熊童子锦", "小熊", "黄熊"}},
        {"infix", "童子", {"熊童子", "熊童子锦"}},
        {"letters without case", "lOLA", {"Echeveria Lola"}},
        {"full pinyin", "xiongtongzi", {"熊童子", "熊童子锦"}},
        {"full pinyin, mixed case", "XiongTong", {"熊童子", "熊童子锦"}},
        {"pinyin ending inside a syllable", "xiongto", {"熊童子", "熊童子锦"}},
        {"pinyin from the start before pinyin inside",
         "xiong",
         {"熊童子", "熊童子锦", "小熊", "黄熊"}},
        {"pinyin by initials", "xtz", {"熊童子", "熊童子锦"}},
        {"initials, mixed case", "HFS", {"黑法师"}},
        {"characters and pinyin mixed", "熊tong", {"熊童子", "熊童子锦"}},
        {"traditional characters", "黑法師", {"黑法师"}},
        {"traditional and simplified mixed", "熊童子錦", {"熊童子锦"}},
        {"polyphonic character, its other reading", "changshou", {"长寿花"}},
        {"polyphonic character, its customary reading", "zhangshouhua", {"长寿花"}},
        {"no match", "qqq", {}},
        {"a single letter", "x", {"小熊", "熊童子", "熊童子锦", "黄熊"}},
        {"empty field", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(index.propose(c.typed, screenful), c.expected) << c.what << ": " << c.typed;
    }
}

TEST(NameRankingTest, FullSyllablesRankAboveInitialsAndInitialsAboveVariants) {
    // For "ant": an-tian in full from the start, inside (hei-an-tian), and a-n(a)-tian by an
    // initial; in name order alone 阿娜天 would come second.
    const NameIndex index(Names{"阿娜天", "黑暗天", "暗天", "華麗", "中华"});
    EXPECT_EQ(index.propose("ant", screenful), (Names{"暗天", "黑暗天", "阿娜天"}));
    // A traditional name matches typed simplified characters, after the literal matches.
    EXPECT_EQ(index.propose("华", screenful), (Names{"中华", "華麗"}));
}

}  // namespace

}  // namespace namesearch
