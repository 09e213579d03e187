#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>

#include "Files.h"
#include "SiteFixture.h"
#include "StatusTexts.h"
#include "UpdateTrayIcon.h"
#include "WindowFixture.h"
#include "entrystore/EntryFiles.h"

namespace fs = std::filesystem;

using crawler::CrawlerSettings;

namespace {

constexpr int update_timeout_ms = 20'000;

std::vector<SitePlant> plants(const std::string& prefix, int count) {
    std::vector<SitePlant> list;
    for (int k = 1; k <= count; ++k) {
        list.push_back({prefix + std::to_string(k), "Plant " + prefix + std::to_string(k)});
    }
    return list;
}

class UpdateTest : public ::testing::Test, public WindowFixture {
protected:
    CrawlerSettings crawlerSettings() {
        CrawlerSettings settings = site.settings();
        settings.savedir = dataDir();
        return settings;
    }

    // Clicks the update button and returns the status texts the window showed until it ended.
    QStringList runUpdate(Halvorin& window) {
        WindowSignals seen(window);
        auto* button = widget<QPushButton>(window, "button_update");
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(seen.waitForEnd(update_timeout_ms));
        EXPECT_TRUE(button->isEnabled());
        return seen.statusTexts();
    }

    QString status(const Halvorin& window) { return widget<QLabel>(window, "tip_label")->text(); }

    SiteFixture site;
};

TEST_F(UpdateTest, ShowsEachPageThenIdle) {
    site.servePages({plants("a", 1), plants("b", 2)});
    Halvorin window(crawlerSettings());
    EXPECT_EQ(runUpdate(window), (QStringList{progressStatus(1, 2), progressStatus(2, 2),
                                              progressStatus(3, 2), idle_status}));
    EXPECT_EQ(status(window), idle_status);
    EXPECT_TRUE(fs::exists(dataDir() / "Plant b2" / entrystore::record_file_name));
}

TEST_F(UpdateTest, FailureKeepsTheLastProgressAndALaterClickStartsAgain) {
    site.servePages({plants("a", 1), plants("b", 1), plants("c", 1), plants("d", 1)});
    site.server.on("/duorou/list_1_3.html",
                   [](const httplib::Request&, httplib::Response& out) { out.status = 500; });
    Halvorin window(crawlerSettings());
    EXPECT_EQ(runUpdate(window),
              (QStringList{progressStatus(1, 4), progressStatus(2, 4), progressStatus(3, 4)}));
    EXPECT_EQ(status(window), progressStatus(3, 4));
    EXPECT_TRUE(fs::exists(dataDir() / "Plant b1"));

    // Now the page count itself fails: the status line keeps what it showed before the click.
    site.server.on("/duorou/list_1_1.html",
                   [](const httplib::Request&, httplib::Response& out) { out.status = 503; });
    const std::size_t before = site.server.requests().size();
    EXPECT_TRUE(runUpdate(window).isEmpty());
    EXPECT_EQ(site.server.requests().size(), before + 1) << "a new update ran";
    EXPECT_EQ(status(window), progressStatus(3, 4));
}

TEST_F(UpdateTest, WhileRunningTheButtonIsDisabledAndQueriesWork) {
    site.servePages({plants("a", 2)});
    FirstPauseHold hold;
    CrawlerSettings settings = crawlerSettings();
    settings.pause = hold.pause();
    Halvorin window(settings);
    std::promise<void> release = hold.takeRelease();
    WindowSignals seen(window);
    auto* button = widget<QPushButton>(window, "button_update");
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(hold.waitUntilHeld(update_timeout_ms));

    const std::size_t requests = site.server.requests().size();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(site.server.requests().size(), requests);

    widget<QLineEdit>(window, "line_edit")->setText("Plant a1");
    QTest::mouseClick(widget<QPushButton>(window, "button_find"), Qt::LeftButton);
    EXPECT_TRUE(description(window).startsWith(QStringLiteral("繁殖: about a1")));

    release.set_value();
    ASSERT_TRUE(seen.waitForEnd(update_timeout_ms));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(status(window), idle_status);
}

// The icon is shown here on a platform without a notification area, so it stands nowhere; what it
// says and what its action does are the same.
TEST_F(UpdateTest, TrayIconShowsTheProgressAndItsStopEndsTheUpdateAfterTheEntryBeingStored) {
    site.servePages({plants("a", 3), plants("b", 1)});
    FirstPauseHold hold;
    CrawlerSettings settings = crawlerSettings();
    settings.pause = hold.pause();
    Halvorin window(settings);
    std::promise<void> release = hold.takeRelease();
    UpdateTrayIcon tray(window);
    WindowSignals seen(window);
    QTest::mouseClick(widget<QPushButton>(window, "button_update"), Qt::LeftButton);
    ASSERT_TRUE(hold.waitUntilHeld(update_timeout_ms));
    ASSERT_TRUE(seen.waitForStatus(progressStatus(1, 2), update_timeout_ms));

    tray.showIcon();
    ASSERT_NE(tray.icon(), nullptr);
    EXPECT_EQ(tray.icon()->toolTip(), QStringLiteral("正在完成数据更新: 1/2"));
    QAction* stop = tray.icon()->contextMenu()->findChild<QAction*>("stop_action");
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->text(), QStringLiteral("停止更新"));
    stop->trigger();
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_NE(tray.icon()->toolTip(), QStringLiteral("正在完成数据更新: 1/2"));

    release.set_value();
    ASSERT_TRUE(seen.waitForEnd(update_timeout_ms));
    EXPECT_EQ(status(window), idle_status) << "a stopped update ends as a completed one";
    EXPECT_EQ(readFile(dataDir() / "Plant a1" / entrystore::picture_file_name),
              SiteFixture::pictureOf("a1"));
    EXPECT_TRUE(fs::exists(dataDir() / "Plant a1" / entrystore::record_file_name));
    EXPECT_FALSE(fs::exists(dataDir() / "Plant a2"));
    EXPECT_EQ(site.requestedPaths().back(), "/pictures/a1.jpg");
}

TEST_F(UpdateTest, ClosingTheWindowKeepsTheProgramUntilEveryEntryIsWritten) {
    const std::vector<SitePlant> listed = plants("z", 4);
    site.servePages({listed});
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(root.path().string()));
    // Named on the command line too, since on Windows the program names a platform there.
    program.start(QStringLiteral(CLOSE_DURING_UPDATE_BINARY),
                  {QString::fromStdString(site.server.root()), "-platform", "offscreen"});
    ASSERT_TRUE(program.waitForFinished(60'000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    for (const SitePlant& plant : listed) {
        EXPECT_EQ(readFile(dataDir() / ("Plant " + plant.id) / entrystore::picture_file_name),
                  SiteFixture::pictureOf(plant.id));
        EXPECT_TRUE(fs::exists(dataDir() / ("Plant " + plant.id) / entrystore::record_file_name));
    }
}

// The crawler is a module the program loads from beside itself on the first update. A program
// copied away from it still starts, and its update fails as one whose crawler can't be made: no
// request, the status line as it was, and the update over, so the window closes.
TEST_F(UpdateTest, WithoutTheCrawlerModuleBesideItTheUpdateFailsAtOnce) {
    site.servePages({plants("m", 1)});
    const fs::path built(QStringLiteral(CLOSE_DURING_UPDATE_BINARY).toStdWString());
    const fs::path alone = root / "without-crawler" / built.filename();
    fs::create_directories(alone.parent_path());
    fs::copy_file(built, alone);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // On Windows the DLLs and Qt's plugins stay where the program was built; the crawler module is
    // looked for beside the program alone.
    const QString built_folder = QString::fromStdWString(built.parent_path().wstring());
    environment.insert("PATH", built_folder + QDir::listSeparator() + environment.value("PATH"));
    environment.insert("QT_PLUGIN_PATH", built_folder);
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(root.path().string()));
    program.start(QString::fromStdWString(alone.wstring()),
                  {QString::fromStdString(site.server.root()), "-platform", "offscreen"});
    ASSERT_TRUE(program.waitForFinished(60'000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()).trimmed(), idle_status);
    EXPECT_TRUE(site.requestedPaths().empty());
    EXPECT_TRUE(fs::is_empty(dataDir()));
}

}  // namespace
