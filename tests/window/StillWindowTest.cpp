#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <mutex>

#include <QTest>

#include "SiteFixture.h"
#include "StatusTexts.h"
#include "WindowFixture.h"

using crawler::CrawlerSettings;
using crawler::max_page_count;

namespace {

constexpr int update_timeout_ms = 20'000;

std::string describe(const QRect& rect) {
    return QStringLiteral("%1x%2 at %3,%4")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y())
        .toStdString();
}

using Places = std::map<std::string, std::string>;

// Where the window and each of its widgets sit, once the layout has answered every pending request
// (a label posts one when its text changes).
Places geometries(const Halvorin& window) {
    QCoreApplication::processEvents();
    Places places{{"the window", describe(window.geometry())}};
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->objectName().isEmpty()) {
            places[child->objectName().toStdString()] = describe(child->geometry());
        }
    }
    return places;
}

class StillWindowTest : public ::testing::Test, public WindowFixture {
protected:
    QString status(const Halvorin& window) { return widget<QLabel>(window, "tip_label")->text(); }
};

// The status texts arrive the way the worker sends them; the largest counts the crawler accepts fit
// whole, and past them a text may be cut short, but it still moves nothing.
TEST_F(StillWindowTest, NoStatusTextMovesAWidget) {
    Halvorin window;
    window.show();
    const Places before = geometries(window);
    const QLabel* tip_label = widget<QLabel>(window, "tip_label");
    for (const QString& whole : {idle_status, progressStatus(max_page_count, max_page_count)}) {
        EXPECT_GE(tip_label->width(), tip_label->fontMetrics().horizontalAdvance(whole))
            << whole.toStdString() << " is cut short";
    }
    const QString texts[] = {progressStatus(1, 3),
                             progressStatus(3, 3),
                             progressStatus(max_page_count, max_page_count),
                             progressStatus(1234567, 1234567),
                             QString(idle_status).repeated(4),
                             QString(),
                             idle_status};
    for (const QString& text : texts) {
        emit window.statusIssued(text);
        const Places now = geometries(window);
        ASSERT_EQ(status(window), text);
        EXPECT_EQ(now, before) << "status line: " << text.toStdString();
    }
}

TEST_F(StillWindowTest, AnUpdateMovesNoWidgetBeforeDuringOrAfter) {
    SiteFixture site;
    site.servePages({{{"a1", "Plant a1"}}, {{"b1", "Plant b1"}}});
    FirstPauseHold hold;
    CrawlerSettings settings = site.settings();
    settings.savedir = dataDir();
    settings.pause = hold.pause();
    Halvorin window(settings);
    std::promise<void> release = hold.takeRelease();
    WindowSignals seen(window);
    window.show();
    const Places before = geometries(window);

    auto* button = widget<QPushButton>(window, "button_update");
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(hold.waitUntilHeld(update_timeout_ms));
    ASSERT_TRUE(seen.waitForStatus(progressStatus(1, 2), update_timeout_ms));
    ASSERT_EQ(status(window), progressStatus(1, 2));
    EXPECT_EQ(geometries(window), before) << "during the update";

    release.set_value();
    ASSERT_TRUE(seen.waitForEnd(update_timeout_ms));
    ASSERT_TRUE(button->isEnabled());
    ASSERT_EQ(status(window), idle_status);
    EXPECT_EQ(geometries(window), before) << "after the update";
}

}  // namespace
