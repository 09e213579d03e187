// Takes the picture of the icon that an update shows in the notification area once its window has
// closed: starts an update from a site, closes the window at the first progress text, points at
// the icon until its tooltip shows, then opens its menu, and saves both moments side by side as one
// PNG. Then it stops the update from the menu, and the program ends once the entry being stored is
// whole. Run it on a display with a notification area, in a folder holding
// resources/icon/icon.png (scripts/tray-screenshot.sh sets both up).
//
// Usage: halvorin-tray-screenshot SITE_ROOT OUTPUT_PNG [Qt options]

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

#include "Application.h"
#include "Halvorin.h"

using crawler::CrawlerSettings;

namespace {

constexpr int usage_status = 2;
constexpr int failure_status = 1;
// Slow enough that the update outlives the pictures by far: the demo site lists 24 plants.
constexpr auto pause_per_plant = std::chrono::milliseconds(1500);
// A tooltip shows some 700 ms after the pointer comes to rest.
constexpr int tooltip_ms = 2000;
constexpr int settle_ms = 600;
constexpr int poll_ms = 100;
constexpr int give_up_ms = 20'000;
// Room around the icon for a tooltip that is not the program's own window (the shell draws it on
// Windows), below and to the right of the pointer.
const QSize tooltip_room(420, 90);
constexpr int margin = 12;

bool failed = false;

// The program still ends as it would: once the update stops after the entry being stored.
void fail(Halvorin& window, const char* why) {
    std::cerr << "halvorin-tray-screenshot: " << why << '\n';
    failed = true;
    window.stopUpdate();
}

QPixmap grabArea(const QRect& area) {
    return QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                        area.height());
}

// The tooltip, where Qt draws it itself, or the room where the shell draws it.
QRect tooltipArea(const QRect& icon) {
    QRect area(icon.topLeft(), tooltip_room);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QTipLabel") && top->isVisible()) {
            area = icon.united(top->frameGeometry());
        }
    }
    return area.adjusted(-margin, -margin, margin, margin);
}

QPixmap sideBySide(const QPixmap& left, const QPixmap& right) {
    QPixmap both(left.width() + right.width() + margin, std::max(left.height(), right.height()));
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, left);
    painter.drawPixmap(left.width() + margin, 0, right);
    return both;
}

// Tooltip, then menu, then the stop.
void picture(Halvorin& window, QSystemTrayIcon* icon, const QString& output) {
    const QRect place = icon->geometry();
    std::cout << "icon at " << place.x() << ',' << place.y() << ' ' << place.width() << 'x'
              << place.height() << ", tooltip \"" << icon->toolTip().toStdString() << "\"\n";
    QCursor::setPos(place.center());
    QTimer::singleShot(tooltip_ms, icon, [&window, icon, place, output] {
        const QPixmap tip = grabArea(tooltipArea(place));
        QMenu* menu = icon->contextMenu();
        menu->popup(place.center());
        QTimer::singleShot(settle_ms, icon, [&window, icon, place, output, tip, menu] {
            const QPixmap opened = grabArea(
                place.united(menu->frameGeometry()).adjusted(-margin, -margin, margin, margin));
            if (!sideBySide(tip, opened).save(output, "PNG", 0)) {
                fail(window, "cannot write the picture");
            } else {
                std::cout << "saved " << output.toStdString() << '\n';
            }
            menu->hide();
            menu->findChild<QAction*>(QStringLiteral("stop_action"))->trigger();
            std::cout << "stopping: \"" << icon->toolTip().toStdString() << "\"\n";
        });
    });
}

// Polls, since the icon is made once the event loop has ended.
void pictureWhenShown(Halvorin& window, const QString& output) {
    auto* poll = new QTimer(&window);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, waited, output] {
        auto* icon = window.findChild<QSystemTrayIcon*>();
        if (icon != nullptr && icon->isVisible() && !icon->geometry().isEmpty()) {
            poll->stop();
            picture(window, icon, output);
        } else if ((*waited += poll_ms) > give_up_ms) {
            poll->stop();
            fail(window, QSystemTrayIcon::isSystemTrayAvailable()
                             ? "the icon did not show"
                             : "this display has no notification area");
        }
    });
    poll->start(poll_ms);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argv[1][0] == '-' || argv[2][0] == '-') {
        std::cerr << "usage: halvorin-tray-screenshot SITE_ROOT OUTPUT_PNG [Qt options]\n";
        return usage_status;
    }
    CrawlerSettings settings;
    settings.site_root = argv[1];
    settings.pause = [](std::chrono::duration<double>) {
        std::this_thread::sleep_for(pause_per_plant);
    };
    const QString output = QString::fromLocal8Bit(argv[2]);
    const int status = runHalvorin(argc, argv, settings, [&output](Halvorin& window) {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(
            &window, &Halvorin::statusIssued, &window,
            [&window, once, output] {
                QObject::disconnect(*once);
                window.close();
                pictureWhenShown(window, output);
            },
            Qt::QueuedConnection);
        window.findChild<QPushButton*>(QStringLiteral("button_update"))->click();
    });
    return failed ? failure_status : status;
}
