#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "ColourNear.h"
#include "PictureMakers.h"
#include "WindowFixture.h"

using picturemakers::makeJpeg;
using picturemakers::makePng;

// ctest runs these at the ratios of 100 %, 150 % and 200 % screens, giving Qt the scale factor.
namespace {

qreal requestedRatio() {
    return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
}

QPixmap panelPixmap(const Halvorin& window) {
    return WindowFixture::widget<QLabel>(window, "show_label")->pixmap(Qt::ReturnByValue);
}

// Made at the screen's own pixels and shown at its ratio, so it fills the panel without scaling.
void expectSharp(const QPixmap& pixmap, qreal ratio, const std::string& what) {
    const int side = qRound(300 * ratio);
    EXPECT_EQ(pixmap.size(), QSize(side, side)) << what;
    EXPECT_EQ(pixmap.devicePixelRatio(), ratio) << what;
}

class HighDensityTest : public ::testing::Test, public WindowFixture {
protected:
    void query(Halvorin& window, const QString& name) {
        widget<QLineEdit>(window, "line_edit")->setText(name);
        widget<QPushButton>(window, "button_find")->click();
    }
};

TEST_F(HighDensityTest, EveryPanelPictureIsMadeAtTheScreensPixels) {
    const qreal ratio = requestedRatio();
    ASSERT_EQ(qApp->devicePixelRatio(), ratio) << "Qt did not take the scale factor";
    placeEntry("jpeg", makeJpeg(4000, 3000, Qt::red), elevenLines("j"));
    placeEntry("png", makePng(1200, 900, Qt::green), elevenLines("p"));
    placeEntry("broken", "not a picture", elevenLines("b"));
    Halvorin window;
    window.show();
    expectSharp(panelPixmap(window), ratio, "start-up picture");
    const struct {
        QString name;
        QColor centre;
    } entries[] = {{"jpeg", Qt::red}, {"png", Qt::green}, {"broken", QColor(0xe0, 0xe0, 0xe0)}};
    for (const auto& entry : entries) {
        query(window, entry.name);
        expectSharp(panelPixmap(window), ratio, entry.name.toStdString());
        EXPECT_TRUE(near(panelCentre(window), entry.centre)) << entry.name.toStdString();
    }
}

// Everything is laid out in the window's own units, the same at every ratio; only the pixels
// behind them grow.
TEST_F(HighDensityTest, TheWindowKeepsItsSizesInItsOwnUnits) {
    Halvorin window;
    EXPECT_EQ(window.size(), QSize(600, 400));
    window.show();
    QCoreApplication::processEvents();
    const QLabel* panel = widget<QLabel>(window, "show_label");
    EXPECT_EQ(panel->size(), QSize(300, 300));
    const QPixmap picture = panelPixmap(window);
    EXPECT_EQ(picture.size() / picture.devicePixelRatio(), panel->size());
    // Text is sized in the same units, at the density of a 100 % screen, so that it grows by the
    // ratio as the panel does and never on its own.
    const QTextEdit* box = widget<QTextEdit>(window, "text_result");
    EXPECT_EQ(box->logicalDpiY(), 96);
    EXPECT_EQ(box->devicePixelRatioF(), requestedRatio());
}

// A window moved to a screen of another density hears of it from its native window; a picture
// made for the old screen is made again from the file, for the new one.
TEST_F(HighDensityTest, APictureMadeForAnotherRatioIsMadeAgainFromItsFile) {
    const qreal ratio = requestedRatio();
    placeEntry("jpeg", makeJpeg(1600, 1200, Qt::blue), elevenLines("j"));
    placeEntry("broken", "not a picture", elevenLines("b"));
    Halvorin window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* panel = widget<QLabel>(window, "show_label");
    for (const QString& name : {QStringLiteral("jpeg"), QStringLiteral("broken")}) {
        query(window, name);
        const QColor centre = panelCentre(window);
        const qreal other = ratio == 2 ? 1 : 2;
        QPixmap stale(qRound(300 * other), qRound(300 * other));
        stale.setDevicePixelRatio(other);
        stale.fill(Qt::yellow);
        panel->setPixmap(stale);
        emit window.windowHandle()->screenChanged(window.windowHandle()->screen());
        expectSharp(panelPixmap(window), ratio, name.toStdString());
        EXPECT_EQ(panelCentre(window), centre) << name.toStdString();
    }
}

// A new density setting of the same screen comes as the screen's own signal, and the panel follows
// it once the event loop has run.
TEST_F(HighDensityTest, ANewDensityOfTheSameScreenMakesThePictureAgain) {
    const qreal ratio = requestedRatio();
    placeEntry("jpeg", makeJpeg(1600, 1200, Qt::blue), elevenLines("j"));
    Halvorin window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* panel = widget<QLabel>(window, "show_label");
    query(window, QStringLiteral("jpeg"));
    QScreen* screen = window.windowHandle()->screen();
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"logical", [screen] { emit screen->logicalDotsPerInchChanged(96); }},
        {"physical", [screen] { emit screen->physicalDotsPerInchChanged(96); }},
    };
    for (const auto& [which, change] : changes) {
        const qreal other = ratio == 2 ? 1 : 2;
        QPixmap stale(qRound(300 * other), qRound(300 * other));
        stale.setDevicePixelRatio(other);
        panel->setPixmap(stale);
        change();
        QCoreApplication::processEvents();
        expectSharp(panelPixmap(window), ratio, which);
    }
}

}  // namespace
