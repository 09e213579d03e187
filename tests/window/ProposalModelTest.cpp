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

// The ranks are the name index's own, checked beside it; the model bounds and swaps listings.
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
