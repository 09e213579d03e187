/*
 * Checks that updates and queries use the same data directory, and that one process at a time can
 * update it. The update tests click the real window's buttons against a local site of two plants,
 * with the save directory set through the crawler's settings. OtherWriter plays a second program:
 * its reply tells whether it got the lock, and its lifetime bounds how long it holds it. The last
 * test opens no window and asks git what is tracked.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

#include <QProcess>
#include <QTest>

#include "PictureMakers.h"
#include "SiteFixture.h"
#include "StatusTexts.h"
#include "WindowFixture.h"
#include "entrystore/EntryFiles.h"

namespace fs = std::filesystem;

using crawler::CrawlerSettings;
using picturemakers::makeJpeg;

namespace {

constexpr int update_timeout_ms = 20'000;

// The lock holder program on a data directory, in a process of its own, until it is told to end.
class OtherWriter {
public:
    explicit OtherWriter(const fs::path& data_dir) {
        process.start(QStringLiteral(LOCK_HOLDER_BINARY),
                      {QString::fromStdString(data_dir.string())});
        // Blocks until the program has reported, so the outcome is known once the constructor
        // returns. Without a report the reply stays empty and equals neither "locked" nor "busy".
        process.waitForReadyRead(10'000);
        reply = process.readLine().trimmed();
    }
    ~OtherWriter() {
        // The end of its input tells the program to stop; waiting for its exit lets the next
        // statement find the lock released.
        process.closeWriteChannel();
        process.waitForFinished(10'000);
    }

    QProcess process;
    QByteArray reply;
};

class DataDirectoryTest : public ::testing::Test, public WindowFixture {
protected:
    DataDirectoryTest() { site.servePages({{{"a1", "Plant a1"}, {"a2", "Plant a2"}}}); }

    CrawlerSettings settingsInto(const fs::path& data_dir) {
        CrawlerSettings settings = site.settings();
        settings.savedir = data_dir;
        return settings;
    }

    static void click(Halvorin& window, const char* button) {
        QTest::mouseClick(widget<QPushButton>(window, button), Qt::LeftButton);
    }

    SiteFixture site;
};

TEST_F(DataDirectoryTest, QueriesReadTheDataDirectoryUpdatesWrite) {
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directory(elsewhere);
    // The plants directory does not exist yet, so the update has to create it.
    Halvorin window(settingsInto(elsewhere / "plants"));
    WindowSignals seen(window);

    click(window, "button_update");
    ASSERT_TRUE(seen.waitForEnd(update_timeout_ms));
    EXPECT_TRUE(fs::exists(elsewhere / "plants" / "Plant a2" / entrystore::record_file_name));
    EXPECT_TRUE(fs::is_empty(dataDir()));

    widget<QLineEdit>(window, "line_edit")->setText("Plant a2");
    click(window, "button_find");
    EXPECT_TRUE(description(window).startsWith(QStringLiteral("繁殖: about a2")));
    // Either plant may come up, so only the start both names share is checked. With dataDir()
    // empty, the name must come from the other directory.
    click(window, "button_random");
    EXPECT_TRUE(widget<QLineEdit>(window, "line_edit")->text().startsWith("Plant a"));
}

TEST_F(DataDirectoryTest, OneUpdateAtATimeAcrossProcesses) {
    FirstPauseHold hold;
    CrawlerSettings settings = settingsInto(dataDir());
    settings.pause = hold.pause();
    Halvorin window(settings);
    // Declared after the window, so destroyed before it: if an assertion returns early, the
    // abandoned promise makes its future ready while the window still exists.
    std::promise<void> release = hold.takeRelease();
    WindowSignals seen(window);
    auto* button = widget<QPushButton>(window, "button_update");
    {
        const OtherWriter other(dataDir());
        ASSERT_EQ(other.reply, "locked");
        click(window, "button_update");
        EXPECT_TRUE(button->isEnabled()) << "nothing started";
        // Joins a worker had one started, and lets its relayed signals arrive.
        window.waitForUpdate();
        QCoreApplication::processEvents();
        EXPECT_TRUE(seen.statuses.isEmpty());
        EXPECT_TRUE(seen.ended.isEmpty());
        EXPECT_TRUE(site.server.requests().empty());
        EXPECT_EQ(widget<QLabel>(window, "tip_label")->text(), idle_status);
    }

    // Once the other process has ended, a click starts an update, which keeps others out.
    click(window, "button_update");
    ASSERT_TRUE(hold.waitUntilHeld(update_timeout_ms));
    // The temporary is gone at the end of this check, so its process does not linger while the
    // update finishes.
    EXPECT_EQ(OtherWriter(dataDir()).reply, "busy");
    release.set_value();
    ASSERT_TRUE(seen.waitForEnd(update_timeout_ms));
    EXPECT_EQ(OtherWriter(dataDir()).reply, "locked");
    EXPECT_TRUE(fs::exists(dataDir() / "Plant a2" / entrystore::record_file_name));
}

TEST_F(DataDirectoryTest, AQueryOfASymlinkedEntryDoesNothing) {
#ifdef _WIN32
    GTEST_SKIP() << "no symbolic link can be made: mingw-w64's std::filesystem has none, Wine's "
                    "CreateSymbolicLinkW makes none";
#endif
    placeEntry("real", makeJpeg(40, 40, Qt::blue), elevenLines("real"));
    // The link's target is a complete entry, so nothing but the link itself can keep the query
    // from showing it.
    fs::rename(dataDir() / "real", root / "outside");
    fs::create_directory_symlink(root / "outside", dataDir() / "link");
    Halvorin window;
    const qint64 shown = panelKey(window);

    widget<QLineEdit>(window, "line_edit")->setText("link");
    click(window, "button_find");
    EXPECT_EQ(panelKey(window), shown);
    EXPECT_EQ(description(window), QString());
}

// A file shipped in the data directory would be the first thing a random read finds.
TEST(Repository, ShipsNothingInTheDataDirectory) {
    QProcess git;
    // Lists tracked files only, so entries a local run has saved there do not fail the test.
    git.start(QStringLiteral("git"), {"-C", QStringLiteral(HALVORIN_SOURCE_DIR), "ls-files", "--",
                                      "resources/succulents"});
    if (!git.waitForFinished(30'000) || git.exitStatus() != QProcess::NormalExit ||
        git.exitCode() != 0) {
        GTEST_SKIP() << "not a git checkout";
    }
    EXPECT_EQ(git.readAllStandardOutput().toStdString(), "");
}

}  // namespace
