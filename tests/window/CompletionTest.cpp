#include <gtest/gtest.h>

#include <fstream>

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

#include "CompletionFixture.h"
#include "Files.h"
#include "NameCompleter.h"
#include "PictureMakers.h"
#include "ProposalModel.h"
#include "SiteFixture.h"
#include "WindowFixture.h"
#include "entrystore/EntryFiles.h"

using crawler::CrawlerSettings;
using picturemakers::makeJpeg;

namespace {

QStringList rows(const QAbstractItemModel& model) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) {
        names << model.index(row, 0).data().toString();
    }
    return names;
}

// A name row as its name, a description row as "name | line" with the match in brackets.
QStringList rowsWithLines(const QAbstractItemModel& model) {
    QStringList found;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        QString text = index.data(Qt::EditRole).toString();
        const QVariant line = index.data(ProposalModel::line_role);
        if (!line.isNull()) {
            QString shown = line.toString();
            const int begin = index.data(ProposalModel::match_begin_role).toInt();
            const int length = index.data(ProposalModel::match_length_role).toInt();
            shown.insert(begin + length, QLatin1Char(']')).insert(begin, QLatin1Char('['));
            text += QStringLiteral(" | ") + shown;
        }
        found << text;
    }
    return found;
}

class CompletionTest : public ::testing::Test, public CompletionFixture {
protected:
    // Moves the focus away and back, as a user does between two look-ups.
    void refocus(Halvorin& window) {
        QSignalSpy listed(completer(window), &NameCompleter::namesRefreshed);
        widget<QPushButton>(window, "button_find")->setFocus();
        field(window)->setFocus();
        ASSERT_TRUE(listed.wait(10'000));
    }

    static QStringList proposed(const Halvorin& window) {
        return rows(*field(window)->completer()->model());
    }
    static QStringList proposedWithLines(const Halvorin& window) {
        return rowsWithLines(*field(window)->completer()->model());
    }
    void type(Halvorin& window, const QString& text) {
        field(window)->clear();
        QTest::keyClicks(field(window), text);
    }
};

// The collection is listed once at start-up, after the first frame: neither the window's
// activation nor focus moving while a listing is under way starts another. Once it is in use, the
// field's focus lists again.
TEST_F(CompletionTest, StartUpListsOnceAfterTheFirstPaint) {
    placeEntry("熊童子", makeJpeg(60, 60, Qt::red), elevenLines("熊童子"));
    Halvorin window;
    QSignalSpy requested(completer(window), &NameCompleter::listingRequested);
    QCoreApplication::processEvents();
    EXPECT_EQ(requested.count(), 0) << "listed before the window was painted";

    open(window);
    QCoreApplication::processEvents();
    EXPECT_EQ(requested.count(), 1);

    QSignalSpy listed(completer(window), &NameCompleter::namesRefreshed);
    auto* button = widget<QPushButton>(window, "button_find");
    button->setFocus();
    field(window)->setFocus();
    EXPECT_EQ(requested.count(), 2);
    button->setFocus();
    field(window)->setFocus();
    EXPECT_EQ(requested.count(), 2) << "a second listing while one is under way";
    ASSERT_TRUE(listed.wait(10'000));
    refocus(window);
    EXPECT_EQ(requested.count(), 3);
}

TEST_F(CompletionTest, ChoosingAProposalFillsTheFieldAndQueriesNothing) {
    placeEntry("熊童子", makeJpeg(60, 60, Qt::red), elevenLines("熊童子"));
    placeEntry("熊童子锦", makeJpeg(60, 60, Qt::blue), elevenLines("熊童子锦"));
    placeEntry("玉露", makeJpeg(60, 60, Qt::green), elevenLines("玉露"));
    // A plain file standing in the data directory is no entry, and is not proposed.
    std::ofstream(dataDir() / std::filesystem::u8path("熊童子.txt")) << "x";
    Halvorin window;
    open(window);
    const qint64 picture = panelKey(window);
    const QString text = description(window);

    type(window, QStringLiteral("XTZ"));
    ASSERT_TRUE(popup(window)->isVisible());
    EXPECT_EQ(proposed(window), (QStringList{"熊童子", "熊童子锦"}));
    // Arrow keys and Enter inside the popup.
    QTest::keyClick(popup(window), Qt::Key_Down);
    QTest::keyClick(popup(window), Qt::Key_Down);
    QTest::keyClick(popup(window), Qt::Key_Return);
    EXPECT_FALSE(popup(window)->isVisible());
    EXPECT_EQ(field(window)->text(), QStringLiteral("熊童子锦"));

    // A click.
    type(window, QStringLiteral("xiong"));
    ASSERT_TRUE(popup(window)->isVisible());
    const QModelIndex first = popup(window)->model()->index(0, 0);
    QTest::mouseClick(popup(window)->viewport(), Qt::LeftButton, {},
                      popup(window)->visualRect(first).center());
    EXPECT_FALSE(popup(window)->isVisible());
    EXPECT_EQ(field(window)->text(), QStringLiteral("熊童子"));

    EXPECT_EQ(panelKey(window), picture);
    EXPECT_EQ(description(window), text);
    QTest::mouseClick(widget<QPushButton>(window, "button_find"), Qt::LeftButton);
    EXPECT_TRUE(description(window).startsWith(QStringLiteral("行0: 熊童子\n\n")));
    EXPECT_NE(panelKey(window), picture);
}

// The row the arrow keys start from is the first whose name starts with the typed text as typed,
// capitals and all, even below the names, where a name the ten name rows had no room for is listed
// for its lines; with none, no row is current.
TEST_F(CompletionTest, TheCurrentRowIsTheFirstWhoseNameStartsWithTheTypedText) {
    const std::string picture = makeJpeg(60, 60, Qt::red);
    for (int k = 1; k <= NameCompleter::screenful; ++k) {
        const std::string name = "AB" + std::to_string(100 + k).substr(1);
        placeEntry(name, picture, elevenLines(name));
    }
    // Listed below the names, in name order: Aab, then ab11.
    placeEntry("ab11", picture, elevenLines("ab11"));
    placeEntry("Aab", picture, elevenLines("Aab"));
    Halvorin window;
    open(window);
    type(window, QStringLiteral("ab"));
    ASSERT_EQ(proposed(window).size(), NameCompleter::screenful + 2);
    const std::pair<QString, int> cases[] = {{"ab", 11}, {"AB", 0}, {"AB1", 0}, {"Ab", -1}};
    for (const auto& [typed, current] : cases) {
        type(window, typed);
        ASSERT_TRUE(popup(window)->isVisible()) << typed.toStdString();
        EXPECT_EQ(popup(window)->currentIndex().row(), current) << typed.toStdString();
    }
}

TEST_F(CompletionTest, NoMatchClosesThePopupAndEnterWithoutOneDoesNothing) {
    placeEntry("熊童子", makeJpeg(60, 60, Qt::red), elevenLines("熊童子"));
    Halvorin window;
    open(window);
    const qint64 picture = panelKey(window);
    const QString text = description(window);

    type(window, QStringLiteral("xt"));
    EXPECT_TRUE(popup(window)->isVisible());
    QTest::keyClick(field(window), Qt::Key_Q);
    EXPECT_FALSE(popup(window)->isVisible()) << "no proposal for xtq";
    field(window)->setText(QStringLiteral("熊童子"));
    QTest::keyClick(field(window), Qt::Key_Return);
    EXPECT_FALSE(popup(window)->isVisible());
    EXPECT_EQ(field(window)->text(), QStringLiteral("熊童子"));
    EXPECT_EQ(panelKey(window), picture);
    EXPECT_EQ(description(window), text);
}

// A few plants as the website describes them, in the store's own records.
void placeDescribedPlants(const WindowFixture& fixture) {
    const std::string picture = makeJpeg(60, 60, Qt::green);
    fixture.placeEntry("玉露", picture,
                       {"季节: 春秋型", "日照说明: 喜明亮的散射光，忌强光直射。",
                        "浇水说明: 夏季半休眠时减少浇水。", "英文学名: Haworthia cooperi"});
    fixture.placeEntry("玉扇", picture,
                       {"季节: 春秋型", "日照说明: 喜散射光；外形与玉露相近。", "中文种名: 玉扇",
                        "英文学名: Haworthia truncata"});
    fixture.placeEntry("生石花", picture,
                       {"繁殖: 播种、分株", "季节: 冬型", "浇水说明: 夏季休眠时基本断水。"});
    fixture.placeEntry("仙人球", picture,
                       {"季节: 夏型", "浇水说明: 非常耐旱，冬季休眠时基本斷水。"});
    // Its record is cut short, as a write in progress may leave it: it is not read at all.
    fixture.placeEntry("冬美人", picture, {"季节: 冬型", "日照说明: 喜散射光"});
    const std::filesystem::path record =
        fixture.dataDir() / std::filesystem::u8path("冬美人") / entrystore::record_file_name;
    const std::string bytes = readFile(record);
    std::ofstream(record, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
}

// Down in the empty field, or Alt+Down as a combo box opens, lists the whole collection in name
// order; typing narrows it, and choosing a row fills the field and queries nothing.
TEST_F(CompletionTest, DownInTheEmptyFieldBrowsesTheWholeCollection) {
    placeDescribedPlants(*this);
    Halvorin window;
    open(window);
    const qint64 picture = panelKey(window);
    const QString text = description(window);
    // 冬美人's record can't be read, but its name is listed.
    const QStringList every{"仙人球", "冬美人", "玉扇", "玉露", "生石花"};

    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::AltModifier}) {
        field(window)->clear();
        QTest::keyClick(field(window), Qt::Key_Down, modifiers);
        ASSERT_TRUE(popup(window)->isVisible()) << modifiers;
        EXPECT_EQ(proposedWithLines(window), every) << modifiers;
        QTest::keyClick(popup(window), Qt::Key_Escape);
        EXPECT_FALSE(popup(window)->isVisible()) << modifiers;
    }

    QTest::keyClick(field(window), Qt::Key_Down);
    QTest::keyClicks(field(window), QStringLiteral("yu"));
    ASSERT_TRUE(popup(window)->isVisible());
    EXPECT_EQ(proposed(window), (QStringList{"玉扇", "玉露"}));
    QTest::keyClick(field(window), Qt::Key_Backspace);
    QTest::keyClick(field(window), Qt::Key_Backspace);
    EXPECT_FALSE(popup(window)->isVisible());

    QTest::keyClick(field(window), Qt::Key_Down);
    ASSERT_TRUE(popup(window)->isVisible());
    const QModelIndex third = popup(window)->model()->index(2, 0);
    QTest::mouseClick(popup(window)->viewport(), Qt::LeftButton, {},
                      popup(window)->visualRect(third).center());
    EXPECT_FALSE(popup(window)->isVisible());
    EXPECT_EQ(field(window)->text(), QStringLiteral("玉扇"));
    EXPECT_EQ(panelKey(window), picture);
    EXPECT_EQ(description(window), text);

    // Down in a field that holds a name opens nothing; Enter without a popup does nothing.
    QTest::keyClick(field(window), Qt::Key_Down);
    EXPECT_FALSE(popup(window)->isVisible());
    field(window)->clear();
    QTest::keyClick(field(window), Qt::Key_Return);
    EXPECT_FALSE(popup(window)->isVisible());
    EXPECT_EQ(panelKey(window), picture);
    EXPECT_EQ(description(window), text);
}

TEST_F(CompletionTest, ProposesNamesThenTheEntriesWhoseDescriptionsHoldTheText) {
    placeDescribedPlants(*this);
    Halvorin window;
    open(window);
    // Names in code point order: 仙, 冬, 玉扇, 玉露, 生. 冬美人 is found only by its name.
    const std::pair<QString, QStringList> cases[] = {
        {"散射光",
         {"玉扇 | 日照说明: 喜[散射光]；外形与玉露相近。",
          "玉露 | 日照说明: 喜明亮的[散射光]，忌强光直射。"}},
        {"冬型", {"生石花 | 季节: [冬型]"}},
        {"夏季",
         {"玉露 | 浇水说明: [夏季]半休眠时减少浇水。",
          "生石花 | 浇水说明: [夏季]休眠时基本断水。"}},
        // Traditional typed for simplified written, and the other way round.
        {"基本斷水",
         {"仙人球 | 浇水说明: 非常耐旱，冬季休眠时[基本斷水]。",
          "生石花 | 浇水说明: 夏季休眠时[基本断水]。"}},
        {"haworthia C", {"玉露 | 英文学名: [Haworthia c]ooperi"}},
        // A name first, then the entry that mentions it.
        {"玉露", {"玉露", "玉扇 | 日照说明: 喜散射光；外形与[玉露]相近。"}},
        // Found by name and by description alike, it is offered once.
        {"玉扇", {"玉扇"}},
        // One character proposes names only.
        {"冬", {"冬美人"}},
        {"季节",
         {"仙人球 | [季节]: 夏型", "玉扇 | [季节]: 春秋型", "玉露 | [季节]: 春秋型",
          "生石花 | [季节]: 冬型"}},
    };
    for (const auto& [typed, expected] : cases) {
        commit(window, typed);
        EXPECT_EQ(proposedWithLines(window), expected) << typed.toStdString();
        EXPECT_TRUE(popup(window)->isVisible()) << typed.toStdString();
    }
    commit(window, QStringLiteral("夏季断水"));
    EXPECT_TRUE(proposed(window).isEmpty());
    EXPECT_FALSE(popup(window)->isVisible());
}

// Words parted by blanks list, below the names, the entries whose name or lines hold every word,
// each by the line of the rarest word its lines hold; a name is still matched as typed.
TEST_F(CompletionTest, SeveralWordsListTheEntriesThatHoldEveryWord) {
    placeDescribedPlants(*this);
    placeEntry("玉露 白锦", makeJpeg(60, 60, Qt::white), {"季节: 春秋型"});
    Halvorin window;
    open(window);
    const QString shi_shi_hua = QStringLiteral("生石花 | 季节: [冬型]");
    const std::pair<QString, QStringList> cases[] = {
        // 冬型 is rarer than 断水 (斷水 in 仙人球's line), in whichever order they come.
        {"冬型 断水", {shi_shi_hua}},
        {"断水 冬型", {shi_shi_hua}},
        {"冬型\u3000断水", {shi_shi_hua}},
        {" 冬型  断水 ", {shi_shi_hua}},
        // A word in 玉露's name and one in its lines; 散射光 is the rarer.
        {"玉露 散射光",
         {"玉扇 | 日照说明: 喜[散射光]；外形与玉露相近。",
          "玉露 | 日照说明: 喜明亮的[散射光]，忌强光直射。"}},
        {"haworthia 玉露",
         {"玉扇 | 英文学名: [Haworthia] truncata", "玉露 | 英文学名: [Haworthia] cooperi"}},
        // The rarest word only in the name: the line of the next; every word there: its first.
        {"白锦 春秋型", {"玉露 白锦 | 季节: [春秋型]"}},
        {"白锦 玉露", {"玉露 白锦 | []季节: 春秋型"}},
        // The name holding a blank, as typed; found by its name, it is not listed again.
        {"玉露 白锦", {"玉露 白锦"}},
        {"冬型 仙人掌", {}},
        // A word of one character is too short to find anything by.
        {"冬型 断", {}},
    };
    for (const auto& [typed, expected] : cases) {
        commit(window, typed);
        EXPECT_EQ(proposedWithLines(window), expected) << typed.toStdString();
        EXPECT_EQ(popup(window)->isVisible(), !expected.isEmpty()) << typed.toStdString();
    }
}

TEST_F(CompletionTest, ChoosingADescriptionRowFillsTheNameAndTheQueryShowsIt) {
    placeDescribedPlants(*this);
    Halvorin window;
    open(window);
    const QString text = description(window);

    commit(window, QStringLiteral("玉露"));
    ASSERT_TRUE(popup(window)->isVisible());
    QTest::keyClick(popup(window), Qt::Key_Down);
    QTest::keyClick(popup(window), Qt::Key_Down);
    QTest::keyClick(popup(window), Qt::Key_Return);
    EXPECT_FALSE(popup(window)->isVisible());
    EXPECT_EQ(field(window)->text(), QStringLiteral("玉扇"));
    EXPECT_EQ(description(window), text);

    QTest::mouseClick(widget<QPushButton>(window, "button_find"), Qt::LeftButton);
    EXPECT_TRUE(description(window).contains(QStringLiteral("外形与玉露相近")));
}

// While an update runs, the names it has saved are proposed once the field gains the focus again;
// the last ones once the update has ended.
TEST_F(CompletionTest, NamesSavedByAnUpdateAreProposed) {
    SiteFixture site;
    site.servePages({{{"a1", "Plant a1"}, {"a2", "Plant a2"}}});
    FirstPauseHold hold;
    CrawlerSettings settings = site.settings();
    settings.savedir = dataDir();
    settings.pause = hold.pause();
    Halvorin window(settings);
    std::promise<void> release = hold.takeRelease();
    open(window);
    type(window, QStringLiteral("plant"));
    EXPECT_TRUE(proposed(window).isEmpty());

    QTest::mouseClick(widget<QPushButton>(window, "button_update"), Qt::LeftButton);
    ASSERT_TRUE(hold.waitUntilHeld(20'000));
    // Deliver what the window queued meanwhile, so that refocusing waits for a listing of its own.
    QCoreApplication::processEvents();
    refocus(window);
    type(window, QStringLiteral("plant"));
    EXPECT_EQ(proposed(window), QStringList{"Plant a1"});

    QSignalSpy listed(completer(window), &NameCompleter::namesRefreshed);
    release.set_value();
    ASSERT_TRUE(listed.wait(20'000));
    type(window, QStringLiteral("PLA"));
    EXPECT_EQ(proposed(window), (QStringList{"Plant a1", "Plant a2"}));
}

}  // namespace
