#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include "ChildProcess.h"

// Window tests need one application object for the whole run, on a platform without a display.
int main(int argc, char** argv) {
    endChildrenWithThisProcess();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#ifdef _WIN32
    // Windows' own CJK font, or under Wine the build machine's; Wine's default font has no Chinese.
    QFont font(QStringLiteral("Microsoft YaHei UI"));
    font.setFamilies({QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Noto Sans CJK SC")});
    QApplication::setFont(font);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
