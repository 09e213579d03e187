#include <gtest/gtest.h>

#include <cmath>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QPalette>

#include "PictureMakers.h"
#include "WindowFixture.h"

namespace {

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double luminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(const QColor& one, const QColor& other) {
    const double lighter = std::max(luminance(one), luminance(other));
    const double darker = std::min(luminance(one), luminance(other));
    return (lighter + 0.05) / (darker + 0.05);
}

// A desktop's dark colour scheme, as a platform theme hands it to Qt.
QPalette darkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    dark.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// The application's palette for one test, as the desktop's theme would set it.
class ThemePalette {
public:
    explicit ThemePalette(const QPalette& palette) : before(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~ThemePalette() { QApplication::setPalette(before); }
    ThemePalette(const ThemePalette&) = delete;
    ThemePalette& operator=(const ThemePalette&) = delete;

private:
    QPalette before;
};

class ThemeTest : public ::testing::Test, public WindowFixture {
protected:
    void query(Halvorin& window, const QString& name) {
        widget<QLineEdit>(window, "line_edit")->setText(name);
        widget<QPushButton>(window, "button_find")->click();
    }
    static QColor panelCorner(const Halvorin& window) {
        return widget<QLabel>(window, "show_label")
            ->pixmap(Qt::ReturnByValue)
            .toImage()
            .pixelColor(2, 2);
    }
};

TEST_F(ThemeTest, ADarkThemeLeavesEveryTextReadable) {
    const ThemePalette theme(darkPalette());
    Halvorin window;
    window.show();
    const QWidget* popup = widget<QLineEdit>(window, "line_edit")->completer()->popup();
    const struct {
        const char* what;
        const QWidget* widget;
        QPalette::ColorRole text, background;
    } surfaces[] = {
        {"description box", widget<QTextEdit>(window, "text_result"), QPalette::Text,
         QPalette::Base},
        {"name field", widget<QLineEdit>(window, "line_edit"), QPalette::Text, QPalette::Base},
        {"completion popup", popup, QPalette::Text, QPalette::Base},
        {"status line", widget<QLabel>(window, "tip_label"), QPalette::WindowText,
         QPalette::Window},
        {"button", widget<QPushButton>(window, "button_find"), QPalette::ButtonText,
         QPalette::Button},
    };
    for (const auto& surface : surfaces) {
        const QPalette& palette = surface.widget->palette();
        EXPECT_LT(luminance(palette.color(surface.background)), 0.1) << surface.what;
        EXPECT_GE(contrast(palette.color(surface.text), palette.color(surface.background)), 4.5)
            << surface.what;
    }
}

// The panel's own colours: the grey square and what shows through a transparent picture (the
// start-up icon's corners) are those of old in a light window, and sit quietly in a dark one.
TEST_F(ThemeTest, ThePanelsOwnColoursFollowTheTheme) {
    placeEntry("broken", "not a picture", elevenLines("b"));
    const QPalette light = QApplication::style()->standardPalette();
    const struct {
        const char* theme;
        QPalette palette;
        QColor placeholder;
        QColor corner;
    } themes[] = {
        {"light", light, QColor(0xe0, 0xe0, 0xe0), Qt::white},
        {"dark", darkPalette(), QColor(0x42, 0x42, 0x42), QColor(0x2a, 0x2a, 0x2a)},
    };
    for (const auto& theme : themes) {
        const ThemePalette applied(theme.palette);
        Halvorin window;
        const QColor corner = panelCorner(window);
        EXPECT_LE(std::abs(corner.lightness() - theme.corner.lightness()), 8)
            << theme.theme << ": " << corner.name().toStdString();
        query(window, "broken");
        EXPECT_EQ(panelCentre(window), theme.placeholder) << theme.theme;
        EXPECT_LT(contrast(theme.placeholder, theme.palette.color(QPalette::Base)), 1.5)
            << theme.theme;
    }
}

// The desktop switched to dark while the program runs: the shown panel follows at once.
TEST_F(ThemeTest, SwitchingToDarkRemakesThePanel) {
    placeEntry("broken", "not a picture", elevenLines("b"));
    Halvorin window;
    window.show();
    const QColor light_corner = panelCorner(window);
    {
        const ThemePalette theme(darkPalette());
        EXPECT_LT(panelCorner(window).lightness(), 64)
            << "was " << light_corner.name().toStdString();
        query(window, "broken");
        EXPECT_EQ(panelCentre(window), QColor(0x42, 0x42, 0x42));
    }
    EXPECT_EQ(panelCentre(window), QColor(0xe0, 0xe0, 0xe0));
}

}  // namespace
