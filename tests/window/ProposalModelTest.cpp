#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "NameCompleter.h"
#include "ProposalModel.h"

using namesearch::DescriptionIndex;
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

// `count` entries named in their order, each with the lines `lines_of` gives for its place.
std::shared_ptr<const DescriptionIndex> describedEntries(
    std::size_t count, std::vector<std::string>& names,
    const std::function<std::vector<std::string>(std::size_t)>& lines_of) {
    for (std::size_t k = 0; k < count; ++k) {
        names.push_back("n" + std::to_string(100000 + k));
    }
    return std::make_shared<const DescriptionIndex>(names, [&lines_of](const std::string& name) {
        return std::optional<std::vector<std::string>>(
            lines_of(std::stoul(name.substr(1)) - 100000));
    });
}

// Records of many mebibytes are searched whole within the keystroke, with nothing left for later

// Browsing lists every name in name order, past a screenful, and keeps the listing it began with
// until the next proposal.
TEST(ProposalModelTest, BrowsingListsEveryNameInNameOrder) {
    std::vector<std::string> names;
    for (int k = 3 * NameCompleter::screenful; k > 0; --k) {
        names.push_back("玉露" + std::to_string(100 + k));
    }
    names.push_back("Aloe");
    ProposalModel model(NameCompleter::screenful);
    model.setIndex(std::make_shared<NameIndex>(names));
    model.browse();
    std::sort(names.begin(), names.end());
    QStringList every;
    for (const std::string& name : names) {
        every << QString::fromStdString(name);
    }
    EXPECT_EQ(rows(model), every);
    model.setIndex(std::make_shared<NameIndex>(std::vector<std::string>{"白玉"}));
    EXPECT_EQ(rows(model), every);
    model.propose(QStringLiteral("aloe"));
    EXPECT_EQ(rows(model), QStringList{});
    model.browse();
    EXPECT_EQ(rows(model), QStringList{"白玉"});
}
// turns of the event loop.
TEST(ProposalModelTest, ManyMebibytesOfDescriptionsAreSearchedWholeAtTheKeystroke) {
    std::vector<std::string> names;
    const std::string line = std::string(1000, 'x') + "夏季";
    constexpr std::size_t count = 6'000;
    const auto descriptions = describedEntries(count, names, [&line](std::size_t place) {
        const bool bright = place == 0 || place + 1 == count;
        return std::vector<std::string>{line, bright ? "喜光" : "耐旱"};
    });
    ProposalModel model(NameCompleter::screenful);
    model.setIndex(std::make_shared<NameIndex>(names), descriptions);
    model.propose(QStringLiteral("夏季"));
    const QStringList all = rows(model);
    ASSERT_EQ(all.size(), static_cast<int>(count));
    EXPECT_EQ(all.back().toStdString(), names.back());
    model.propose(QStringLiteral("喜光"));
    EXPECT_EQ(rows(model), (QStringList{QString::fromStdString(names.front()),
                                        QString::fromStdString(names.back())}));
}

// Records made to be slow, whose every entry holds the typed text only at the end of a line that
// the search can move along a few bytes at a time: the keystroke gives up after its work, and the
// popup lists the entries first in name order. So it does for several words, each of them slow.
TEST(ProposalModelTest, RecordsMadeToBeSlowAreListedAsFarAsTheKeystrokesWorkReaches) {
    std::vector<std::string> names;
    std::string line;
    while (line.size() + 6 < DescriptionIndex::max_entry_bytes) {
        line += "ab ";
    }
    line += "abb";
    const std::size_t count = 10'000;
    const auto descriptions = describedEntries(
        count, names, [&line](std::size_t) { return std::vector<std::string>{line}; });
    ProposalModel model(NameCompleter::screenful);
    model.setIndex(std::make_shared<NameIndex>(names), descriptions);
    for (const char* typed : {"ab ab ab ab abb", "abb abb abb"}) {
        model.propose(QString::fromUtf8(typed));
        const QStringList listed = rows(model);
        ASSERT_FALSE(listed.isEmpty()) << typed;
        ASSERT_LT(listed.size(), static_cast<int>(count)) << typed;
        for (int k = 0; k < listed.size(); ++k) {
            ASSERT_EQ(listed[k].toStdString(), names[static_cast<std::size_t>(k)]) << typed;
        }
    }
}

}  // namespace
