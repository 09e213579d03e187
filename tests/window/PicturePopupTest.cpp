#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "ColourNear.h"
#include "HostilePictures.h"
#include "PictureMakers.h"
#include "PicturePopup.h"
#include "WindowFixture.h"

using picturemakers::makeJpeg;
using picturemakers::makePng;
using picturemakers::pngDeclaring;

namespace {

// The popup keeps this much of the screen's free area free, on both sides together.
constexpr int margins = 48;

class PicturePopupTest : public ::testing::Test, public WindowFixture {
protected:
    // Shows the window, active, with the focus in the name field, as a user finds it.
    void showActive(Halvorin& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        widget<QLineEdit>(window, "line_edit")->setFocus();
    }
    void query(Halvorin& window, const QString& name) {
        widget<QLineEdit>(window, "line_edit")->setText(name);
        QTest::mouseClick(widget<QPushButton>(window, "button_find"), Qt::LeftButton);
    }
    static QLabel* panel(Halvorin& window) { return widget<QLabel>(window, "show_label"); }
    static PicturePopup* popup(Halvorin& window) { return window.findChild<PicturePopup*>(); }
    static void clickPanel(Halvorin& window) { QTest::mouseClick(panel(window), Qt::LeftButton); }
    static QRect freeArea(const Halvorin& window) { return window.screen()->availableGeometry(); }
    static QColor centre(QWidget& shown) {
        const QImage image = shown.grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }
    // Lets a closed popup go, as the event loop would.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

// Each way of opening, then each way of closing; the window's focus order is kept, the panel last.
TEST_F(PicturePopupTest, OpensFromTheMouseOrTheKeyboardAndClosesEachWay) {
    const struct {
        const char* what;
        std::function<void(Halvorin&)> open;
    } openings[] = {
        {"a click", clickPanel},
        // Backwards from the name field, round to the end of the order.
        {"Shift+Tab then Enter",
         [](Halvorin& window) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
             ASSERT_EQ(QApplication::focusWidget(), panel(window));
             QTest::keyClick(panel(window), Qt::Key_Return);
         }},
        {"Shift+Tab then Space",
         [](Halvorin& window) {
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
             QTest::keyClick(panel(window), Qt::Key_Space);
         }},
    };
    QWidget elsewhere;
    const struct {
        const char* what;
        std::function<void(PicturePopup&)> close;
    } closings[] = {
        {"Esc", [](PicturePopup& shown) { QTest::keyClick(&shown, Qt::Key_Escape); }},
        {"a click", [](PicturePopup& shown) { QTest::mouseClick(&shown, Qt::LeftButton); }},
        {"a click on the window beside it",
         [](PicturePopup& shown) {
             QTest::mouseClick(shown.parentWidget()->findChild<QTextEdit*>(), Qt::LeftButton);
         }},
        {"another window taking the focus",
         [&elsewhere](PicturePopup&) {
             elsewhere.show();
             elsewhere.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
         }},
    };
    placeEntry("熊童子", makeJpeg(400, 300, Qt::red), elevenLines("x"));
    for (const auto& opening : openings) {
        for (const auto& closing : closings) {
            SCOPED_TRACE(std::string(opening.what) + ", closed by " + closing.what);
            elsewhere.hide();
            Halvorin window;
            showActive(window);
            query(window, QStringLiteral("熊童子"));
            widget<QLineEdit>(window, "line_edit")->setFocus();
            opening.open(window);
            QPointer<PicturePopup> shown = popup(window);
            ASSERT_FALSE(shown.isNull());
            EXPECT_TRUE(shown->isVisible());
            ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
            closing.close(*shown);
            settle();
            EXPECT_TRUE(shown.isNull());
        }
    }
}

// Keys other than Esc, and a press dragged off the panel, leave things as they are.
TEST_F(PicturePopupTest, OtherKeysAndADragOffThePanelOpenNothingAndCloseNothing) {
    Halvorin window;
    showActive(window);
    QTest::mousePress(panel(window), Qt::LeftButton);
    QTest::mouseRelease(panel(window), Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(popup(window), nullptr);
    clickPanel(window);
    ASSERT_NE(popup(window), nullptr);
    QTest::keyClick(popup(window), Qt::Key_A);
    settle();
    EXPECT_NE(popup(window), nullptr);
}

// The picture's own aspect ratio, as large as the screen's free area allows and never larger
// than the picture; the start-up picture opens too.
TEST_F(PicturePopupTest, ThePictureOpensAsLargeAsFitsAndNoLarger) {
    const QColor teal(20, 160, 150);
    const struct {
        const char* name;
        std::string picture;
        QSize own;
    } entries[] = {
        {"照片", makeJpeg(4000, 3000, teal), {4000, 3000}},
        {"长图", makePng(300, 2400, teal), {300, 2400}},
        {"宽图", makeJpeg(3000, 500, teal), {3000, 500}},
        {"小图", makeJpeg(200, 150, teal), {200, 150}},
    };
    for (const auto& entry : entries) {
        placeEntry(entry.name, entry.picture, elevenLines(entry.name));
    }
    Halvorin window;
    showActive(window);
    const QRect free = freeArea(window);
    const auto check = [&](const QSize& own, const char* what) {
        clickPanel(window);
        PicturePopup* shown = popup(window);
        ASSERT_NE(shown, nullptr) << what;
        // In the screen's pixels, each side within the one pixel of the window's that rounding
        // a size up adds.
        const QSize size = shown->size();
        const qreal ratio = shown->devicePixelRatioF();
        const qreal wide = size.width() * ratio;
        const qreal high = size.height() * ratio;
        // Never larger than the picture.
        EXPECT_LE(wide, own.width() + ratio) << what;
        EXPECT_LE(high, own.height() + ratio) << what;
        EXPECT_TRUE(free.adjusted(margins / 2, margins / 2, -margins / 2, -margins / 2)
                        .contains(shown->geometry()))
            << what;
        // As large as fits: one side reaches the room or the picture's own size.
        EXPECT_TRUE(wide > own.width() - ratio || high > own.height() - ratio ||
                    size.width() >= free.width() - margins - 1 ||
                    size.height() >= free.height() - margins - 1)
            << what << ": " << size.width() << " x " << size.height();
        // Its own aspect ratio, but for what rounding moves each side.
        const double slope = own.height() / static_cast<double>(own.width());
        EXPECT_NEAR(wide * slope, high, ratio * (1 + slope)) << what;
        shown->close();
        settle();
    };
    check({256, 256}, "the start-up picture");
    for (const auto& entry : entries) {
        query(window, QString::fromUtf8(entry.name));
        check(entry.own, entry.name);
        clickPanel(window);
        EXPECT_TRUE(near(centre(*popup(window)), teal, 8)) << entry.name;
        popup(window)->close();
        settle();
    }
}

// What the panel can't show, the popup can't either: the placeholder, the panel's size.
TEST_F(PicturePopupTest, APictureTheBoundsRefuseShowsThePlaceholder) {
    placeEntry("大图", pngDeclaring(8192, 8192), elevenLines("a"));
    placeEntry("坏图", "not a picture", elevenLines("b"));
    Halvorin window;
    showActive(window);
    for (const char* name : {"大图", "坏图"}) {
        query(window, QString::fromUtf8(name));
        clickPanel(window);
        PicturePopup* shown = popup(window);
        ASSERT_NE(shown, nullptr) << name;
        EXPECT_EQ(shown->size(), QSize(300, 300)) << name;
        EXPECT_EQ(centre(*shown), panelCentre(window)) << name;
        shown->close();
        settle();
    }
}

}  // namespace
