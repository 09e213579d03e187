// One start of the program, or of its floor, timed to its first painted and flushed frame.
//
//   halvorin_first_frame program|floor <working directory> [idle]
//
// Prints CLOCK_MONOTONIC at that frame in nanoseconds, for the parent that noted the time before
// starting it (halvorin_startup_floor), then quits; with "idle" it first waits as a user would and
// prints its resident memory too. Linked like the program, with no benchmark support, so that it
// maps what the program maps.
//
// The floor is the least a Qt program can do to show this window: the same widgets with the same
// texts in the same grid, title, window icon and high-density settings, and the start-up icon
// decoded and scaled by Qt itself. It draws no OpenGL either, as the program does not.
#include <cstring>
#include <ctime>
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
#include "Halvorin.h"
#include "OpenGlSetting.h"
#include "ProcessStatus.h"
#include "ScreenScaling.h"

namespace {

constexpr int idle_milliseconds = 300;

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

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
        std::cout << monotonicNanoseconds();
        if (!idle_after) {
            std::cout << std::endl;
            QCoreApplication::quit();
            return;
        }
        QTimer::singleShot(idle_milliseconds, [] {
            std::cout << ' ' << statusKilobytes("VmRSS") << std::endl;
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
    QApplication app(argc, argv);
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
