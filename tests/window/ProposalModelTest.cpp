#include <gtest/gtest.h>

#include <memory>

#include "NameCompleter.h"
#include "ProposalModel.h"

using namesearch::NameIndex;

namespace {

QStringList rows(const ProposalModel& model) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) {
        names << model.data(model.index(row)).toString();
    }
    return names;
}

struct Case {
    const char* what;
    QString typed;
    QStringList expected;
};

// 长 reads zhang (its customary reading) and chang; 小 sorts before 熊, and 熊 before 黄.
TEST(ProposalModelTest, ProposesByRankThenName) {
    ProposalModel model(NameCompleter::screenful);
    model.setIndex(std::make_shared<NameIndex>(std::vector<std::string>{
        "熊童子", "熊童子锦", "黄熊", "小熊", "黑法师", "长寿花", "玉露", "Echeveria Lola"}));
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
        model.propose(c.typed);
        EXPECT_EQ(rows(model), c.expected) << c.what << ": " << c.typed.toStdString();
    }
}

TEST(ProposalModelTest, FullSyllablesRankAboveInitialsAndInitialsAboveVariants) {
    ProposalModel model(NameCompleter::screenful);
    // For "ant": an-tian in full from the start, inside (hei-an-tian), and a-n(a)-tian by an
    // initial; in name order alone 阿娜天 would come second.
    model.setIndex(std::make_shared<NameIndex>(
        std::vector<std::string>{"阿娜天", "黑暗天", "暗天", "華麗", "中华"}));
    model.propose(QStringLiteral("ant"));
    EXPECT_EQ(rows(model), (QStringList{"暗天", "黑暗天", "阿娜天"}));
    // A traditional name matches typed simplified characters, after the literal matches.
    model.propose(QStringLiteral("华"));
    EXPECT_EQ(rows(model), (QStringList{"中华", "華麗"}));
}

TEST(ProposalModelTest, ProposesAtMostAScreenful) {
    std::vector<std::string> names;
    for (int k = 0; k < 3 * NameCompleter::screenful; ++k) {
        names.push_back("玉露" + std::to_string(100 + k));
    }
    names.push_back("白玉");
    ProposalModel model(NameCompleter::screenful);
    model.setIndex(std::make_shared<NameIndex>(names));
    model.propose(QStringLiteral("yu"));
    const QStringList proposed = rows(model);
    ASSERT_EQ(proposed.size(), NameCompleter::screenful);
    EXPECT_EQ(proposed.front(), QStringLiteral("玉露100"));
    EXPECT_EQ(proposed.back(), QStringLiteral("玉露109"));
    // A new listing is used from the next proposal on.
    model.setIndex(std::make_shared<NameIndex>(std::vector<std::string>{"白玉"}));
    EXPECT_EQ(rows(model).size(), NameCompleter::screenful);
    model.propose(QStringLiteral("yu"));
    EXPECT_EQ(rows(model), QStringList{"白玉"});
}

}  // namespace
