// Takes the picture of the icon that an update shows in the notification area once its window has
// closed: starts an update from a site, closes the window at the first progress text, points at
// the icon until its tooltip shows, then opens its menu, and saves both moments side by side as one
// PNG. Then it stops the update from the menu, and the program ends once the entry being stored is
// whole. Run it on a display with a notification area, in a folder holding
// resources/icon/icon.png (scripts/tray-screenshot.sh sets both up).
//
// ICON_AREA, X,Y,WIDTH,HEIGHT on the screen, says where the icon stands when the system does not
// tell (Wine's shell docks it into the X desktop's notification area without saying where). With
// "-" for OUTPUT_PNG it only says each moment, for scripts/grab-moments.py to grab.
//
// Usage: halvorin-tray-screenshot SITE_ROOT OUTPUT_PNG [ICON_AREA] [Qt options]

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
#include <QStringList>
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
constexpr int hold_ms = 1500;
constexpr int poll_ms = 100;
constexpr int give_up_ms = 20'000;
constexpr int dock_ms = 3000;
// Room around the icon for a tooltip that is not the program's own window (the shell draws it on
// Windows), below and to the right of the pointer.
const QSize tooltip_room(240, 60);
constexpr int margin = 12;

struct Shot {
    QString output;
    // Where the icon stands if it does not say; empty when not given.
    QRect icon_area;
};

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

QRect iconPlace(const QSystemTrayIcon& icon, const Shot& shot) {
    const QRect told = icon.geometry();
    return told.isEmpty() ? shot.icon_area : told;
}

void say(const char* moment, const QRect& area) {
    std::cout << moment << ' ' << area.x() << ',' << area.y() << ',' << area.width() << ','
              << area.height() << std::endl;
}

// Tooltip, then menu, then the stop. Each moment is said, with the area it fills, and held a while,
// so that a grabber outside the program can take it too: Wine's grab of the screen shows only the
// frames of other windows.
void picture(Halvorin& window, QSystemTrayIcon* icon, const Shot& shot) {
    const QRect place = iconPlace(*icon, shot);
    std::cout << "tooltip \"" << icon->toolTip().toStdString() << "\"\n";
    QCursor::setPos(place.center());
    QTimer::singleShot(tooltip_ms, icon, [&window, icon, place, shot] {
        const QRect tip_area = tooltipArea(place);
        const QPixmap tip = grabArea(tip_area);
        say("tooltip-shown", tip_area);
        QTimer::singleShot(hold_ms, icon, [&window, icon, place, shot, tip] {
            QMenu* menu = icon->contextMenu();
            menu->popup(place.center());
            QTimer::singleShot(settle_ms, icon, [&window, icon, place, shot, tip, menu] {
                const QRect menu_area =
                    place.united(menu->frameGeometry()).adjusted(-margin, -margin, margin, margin);
                if (shot.output != QLatin1String("-") &&
                    !sideBySide(tip, grabArea(menu_area)).save(shot.output, "PNG", 0)) {
                    fail(window, "cannot write the picture");
                }
                say("menu-shown", menu_area);
                QTimer::singleShot(hold_ms, icon, [icon, menu] {
                    menu->hide();
                    menu->findChild<QAction*>(QStringLiteral("stop_action"))->trigger();
                    std::cout << "stopping: \"" << icon->toolTip().toStdString() << '"'
                              << std::endl;
                });
            });
        });
    });
}

// Polls, since the icon is made once the event loop has ended. An icon placed by a shell that does
// not say where is given a while to be docked.
void pictureWhenShown(Halvorin& window, const Shot& shot) {
    auto* poll = new QTimer(&window);
    auto waited = std::make_shared<int>(0);
    auto seen = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, waited, seen, shot] {
        auto* icon = window.findChild<QSystemTrayIcon*>();
        const bool shown = icon != nullptr && icon->isVisible();
        if (shown && !iconPlace(*icon, shot).isEmpty() &&
            (!icon->geometry().isEmpty() || (*seen += poll_ms) > dock_ms)) {
            poll->stop();
            picture(window, icon, shot);
        } else if ((*waited += poll_ms) > give_up_ms) {
            poll->stop();
            fail(window, !QSystemTrayIcon::isSystemTrayAvailable()
                             ? "this display has no notification area"
                         : shown ? "the icon does not say where it stands: give ICON_AREA"
                                 : "the icon did not show");
        }
    });
    poll->start(poll_ms);
}

// "X,Y,WIDTH,HEIGHT", or an empty area for anything else.
QRect areaOf(const char* text) {
    const QStringList parts = QString::fromLatin1(text).split(',');
    if (parts.size() != 4) {
        return {};
    }
    return QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argv[1][0] == '-' || (argv[2][0] == '-' && argv[2][1] != '\0')) {
        std::cerr
            << "usage: halvorin-tray-screenshot SITE_ROOT OUTPUT_PNG [ICON_AREA] [Qt options]\n";
        return usage_status;
    }
    CrawlerSettings settings;
    settings.site_root = argv[1];
    settings.pause = [](std::chrono::duration<double>) {
        std::this_thread::sleep_for(pause_per_plant);
    };
    const Shot shot{QString::fromLocal8Bit(argv[2]),
                    argc > 3 && argv[3][0] != '-' ? areaOf(argv[3]) : QRect()};
    const int status = runHalvorin(argc, argv, settings, [&shot](Halvorin& window) {
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(
            &window, &Halvorin::statusIssued, &window,
            [&window, once, shot] {
                QObject::disconnect(*once);
                window.close();
                pictureWhenShown(window, shot);
            },
            Qt::QueuedConnection);
        window.findChild<QPushButton*>(QStringLiteral("button_update"))->click();
    });
    return failed ? failure_status : status;
}
