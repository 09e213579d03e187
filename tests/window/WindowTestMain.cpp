#include <gtest/gtest.h>

#include <QApplication>

#include "ChildProcess.h"
#include "ScreenScaling.h"
#include "WindowsFonts.h"

// Window tests need one application object for the whole run, on a platform without a display.
int main(int argc, char** argv) {
    endChildrenWithThisProcess();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform claims 100 dpi, where a desktop at 100 % has 96: scaled by that, every
    // window test would run at a ratio of 1.04.
    qputenv("QT_FONT_DPI", "96");
    // As the program does, so that a scale factor given to the test scales the window as a denser
    // screen would.
    scaleWithTheScreen();
    QApplication app(argc, argv);
    // The program's own fonts, so the glyph test sees what the program draws.
    useWindowsFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
