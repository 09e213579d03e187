#include <gtest/gtest.h>

#include <fstream>

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include "NameCompleter.h"
#include "PictureMakers.h"
#include "SiteFixture.h"
#include "WindowFixture.h"

namespace {

QStringList rows(const QAbstractItemModel& model) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) {
        names << model.index(row, 0).data().toString();
    }
    return names;
}

class CompletionTest : public ::testing::Test, public WindowFixture {
protected:
    // Shows the window with the focus in the name field, once the collection has been listed.
    void open(Halvorin& window) {
        QSignalSpy listed(completer(window), &NameCompleter::namesRefreshed);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field(window)->setFocus();
        ASSERT_TRUE(listed.count() > 0 || listed.wait(10'000));
    }

    // Moves the focus away and back, as a user does between two look-ups.
    void refocus(Halvorin& window) {
        QSignalSpy listed(completer(window), &NameCompleter::namesRefreshed);
        widget<QPushButton>(window, "button_find")->setFocus();
        field(window)->setFocus();
        ASSERT_TRUE(listed.wait(10'000));
    }

    static QLineEdit* field(const Halvorin& window) {
        return widget<QLineEdit>(window, "line_edit");
    }
    static NameCompleter* completer(const Halvorin& window) {
        return window.findChild<NameCompleter*>(QStringLiteral("name_completer"));
    }
    static QAbstractItemView* popup(const Halvorin& window) {
        return field(window)->completer()->popup();
    }
    static QStringList proposed(const Halvorin& window) {
        return rows(*field(window)->completer()->model());
    }
    void type(Halvorin& window, const QString& text) {
        field(window)->clear();
        QTest::keyClicks(field(window), text);
    }
};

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
