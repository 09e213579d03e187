#include "UpdateTrayIcon.h"

#include <QApplication>
#include <QEventLoop>
#include <QMenu>
#include <QSystemTrayIcon>

#include "Halvorin.h"

namespace {

const QString finishing_tip = QStringLiteral("正在完成数据更新: %1/%2");
const QString stopping_tip = QStringLiteral("正在停止数据更新, 存完当前条目即退出");
const QString stop_text = QStringLiteral("停止更新");

}  // namespace

UpdateTrayIcon::UpdateTrayIcon(Halvorin& halvorin) : QObject(&halvorin), window(halvorin) {
    // Found by name among the window's children, as the tools that picture it do.
    setObjectName(QStringLiteral("update_tray_icon"));
    connect(&window, &Halvorin::progressIssued, this, &UpdateTrayIcon::showProgress,
            Qt::QueuedConnection);
}

// The icon goes before the menu it shows.
UpdateTrayIcon::~UpdateTrayIcon() {
    delete tray_icon;
}

void UpdateTrayIcon::finishUpdate() {
    if (!window.updateRunning() || !QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    QEventLoop loop;
    connect(&window, &Halvorin::updateEnded, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    // The mark is cleared before the end is signalled, so an update that ended before the
    // connection is seen here, and one that ends after it quits the loop.
    if (!window.updateRunning()) {
        return;
    }
    // The menu's closing must not count as the last window closing, which would end the loop.
    QApplication::setQuitOnLastWindowClosed(false);
    showIcon();
    loop.exec();
    tray_icon->hide();
}

void UpdateTrayIcon::showIcon() {
    if (tray_icon != nullptr) {
        return;
    }
    menu = std::make_unique<QMenu>();
    stop_action = menu->addAction(stop_text, this, &UpdateTrayIcon::stop);
    stop_action->setObjectName(QStringLiteral("stop_action"));
    tray_icon = new QSystemTrayIcon(window.windowIcon(), this);
    tray_icon->setContextMenu(menu.get());
    tray_icon->setToolTip(tip());
    tray_icon->show();
}

void UpdateTrayIcon::showProgress(qint64 page_number, qint64 page_count) {
    page = page_number;
    pages = page_count;
    if (tray_icon != nullptr) {
        tray_icon->setToolTip(tip());
    }
}

void UpdateTrayIcon::stop() {
    window.stopUpdate();
    stopping = true;
    stop_action->setEnabled(false);
    tray_icon->setToolTip(tip());
}

QString UpdateTrayIcon::tip() const {
    return stopping ? stopping_tip : finishing_tip.arg(page).arg(pages);
}
