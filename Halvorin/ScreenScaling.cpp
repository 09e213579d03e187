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
