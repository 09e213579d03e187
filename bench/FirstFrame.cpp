// One start of the program, or of its floor, timed to its first painted and flushed frame.
//
//   halvorin_first_frame program|floor <working directory> [idle]
//
// Prints the time of that frame (see FirstFrameClock.h) for halvorin_startup_floor, or under Wine
// for scripts/windows/bench-startup.sh, then quits; with "idle" it first waits as a user would and
// prints its resident memory too. Linked like the program, with no benchmark support, so that it
// maps what the program maps.
//
// The floor is the least a Qt program can do to show this window: the same widgets with the same
// texts in the same grid, title, window icon and high-density settings, and the start-up icon
// decoded and scaled by Qt itself, on the program's platform with its fonts. It draws no OpenGL
// either, as the program does not.
#include <cstring>
#include <iostream>

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include "Application.h"
#include "ApplicationArguments.h"
#include "FirstFrameClock.h"
#include "Halvorin.h"
#include "OpenGlSetting.h"
#include "ScreenScaling.h"
#include "WindowsFonts.h"

namespace {

constexpr int idle_milliseconds = 300;

// Sees the window's first paint. Painting and flushing a frame happen in one go, so a call queued
// from the paint runs once the frame is on its way to the screen.
class FirstFrame : public QObject {
public:
    FirstFrame(QWidget& watched, bool idle) : window(watched), idle_after(idle) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window && event->type() == QEvent::Paint && !seen) {
            seen = true;
            QMetaObject::invokeMethod(
                this, [this] { report(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report() {
        std::cout << firstFrameStamp();
        if (!idle_after) {
            std::cout << std::endl;
            QCoreApplication::quit();
            return;
        }
        QTimer::singleShot(idle_milliseconds, [] {
            std::cout << ' ' << residentKilobytes() << std::endl;
            QCoreApplication::quit();
        });
    }

    QWidget& window;
    bool idle_after;
    bool seen = false;
};

int runFloor(int argc, char** argv, bool idle) {
    scaleWithTheScreen();
    leaveOpenGlUnloaded();
    // The program's platform and fonts: the floor shows the same texts the same way.
    ApplicationArguments arguments(argc, argv, defaultPlatform());
    QApplication app(arguments.count(), arguments.values());
    useWindowsFonts();
    const QString icon = QStringLiteral("resources/icon/icon.png");
    QWidget window;
    window.setWindowTitle(QStringLiteral("Brinmoor-微信公众号:Ostrevo"));
    window.setWindowIcon(QIcon(icon));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("多肉名称: ")), 0, 0, 1, 1);
    grid->addWidget(new QLineEdit, 0, 1, 1, 30);
    grid->addWidget(new QPushButton(QStringLiteral("查询")), 0, 31, 1, 1);
    grid->addWidget(new QPushButton(QStringLiteral("随机读取")), 0, 32, 1, 1);
    grid->addWidget(new QPushButton(QStringLiteral("数据更新")), 0, 33, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("数据状态: 未在更新数据, 数据更新进度: 0/0")), 1, 0,
                    1, 31);
    grid->addWidget(new QLabel(QStringLiteral("查询结果:")), 2, 0, 1, 1);
    grid->addWidget(new QTextEdit, 3, 0, 1, 34);
    auto* panel = new QLabel;
    panel->setFixedSize(300, 300);
    grid->addWidget(panel, 3, 34, 1, 1);
    window.setLayout(grid);
    window.resize(600, 400);
    const qreal ratio = panel->devicePixelRatioF();
    const int side = qRound(300 * ratio);
    QImage picture =
        QImage(icon).scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    panel->setPixmap(QPixmap::fromImage(picture));
    window.show();
    FirstFrame frame(window, idle);
    return app.exec();
}

int runProgram(int argc, char** argv, bool idle) {
    std::unique_ptr<FirstFrame> frame;
    return runHalvorin(argc, argv, {}, [&](Halvorin& window) {
        frame = std::make_unique<FirstFrame>(window, idle);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: halvorin_first_frame program|floor <working directory> [idle]\n";
        return 2;
    }
    const bool idle = argc > 3 && std::strcmp(argv[3], "idle") == 0;
    const bool floor = std::strcmp(argv[1], "floor") == 0;
    std::filesystem::current_path(argv[2]);
    // Only the program's own name reaches the toolkit, as when it is started by hand.
    int program_argc = 1;
    return floor ? runFloor(program_argc, argv, idle) : runProgram(program_argc, argv, idle);
}
