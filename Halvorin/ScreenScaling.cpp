#include "ScreenScaling.h"

#include <QGuiApplication>

void scaleWithTheScreen() {
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // The window icon, and any pixmap made for a ratio, are drawn at the screen's own pixels.
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    // Rounded factors would hand what they round away to the fonts alone (at 125 % the text grows
    // by a quarter while widgets and picture stay put, at 150 % everything doubles): the very
    // mixed sizes this avoids. Exact factors keep the window's proportions at every setting.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

void scaleAsTheDesktopSays() {
    // A size-derived density is no one's setting: an X server reports 100 dpi from a made-up
    // screen size, a laptop panel 158, and scaled by those the window would stand at 104 % or
    // 165 % beside programs at 100 %, its text laid out at 96 dpi and then stretched. Unscaled, Qt
    // draws it as any unscaled program: text at the display's own resolution, the panel at its
    // 300 pixels. QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS apply either way.
    if (!desktopLeavesDensityUnset()) {
        scaleWithTheScreen();
    }
}
