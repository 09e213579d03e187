#include <gtest/gtest.h>

#include <QApplication>

#include "ChildProcess.h"
#include "WindowsFonts.h"

// Window tests need one application object for the whole run, on a platform without a display.
int main(int argc, char** argv) {
    endChildrenWithThisProcess();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's own fonts, so the glyph test sees what the program draws.
    useWindowsFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
