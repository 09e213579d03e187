#pragma once

#include <memory>

#include <QObject>

class Halvorin;
class QAction;
class QMenu;
class QSystemTrayIcon;

// An update goes on after its window has closed, and the process with it, for as long as the site
// takes: most of an hour for a full refresh. Meanwhile an icon in the notification area says so,
// shows how far it is, and offers to stop it after the entry being stored, so the process can end.
// Where there is no notification area nothing shows, and the process simply waits.
class UpdateTrayIcon : public QObject {
    Q_OBJECT

public:
    // Follows the window's progress from now on; shows nothing until finishUpdate().
    explicit UpdateTrayIcon(Halvorin& halvorin);
    ~UpdateTrayIcon() override;

    // Called once the event loop has ended. With an update still running and a notification area to
    // show the icon in, shows it and keeps the GUI thread's events flowing until the update ends;
    // otherwise returns at once.
    void finishUpdate();
    // Makes the icon and shows it. Null before.
    void showIcon();
    QSystemTrayIcon* icon() const { return tray_icon; }

private:
    void showProgress(qint64 page_number, qint64 page_count);
    void stop();
    QString tip() const;

    Halvorin& window;
    qint64 page = 0;
    qint64 pages = 0;
    bool stopping = false;
    // Made only when shown: most runs end with no update running.
    QSystemTrayIcon* tray_icon = nullptr;
    // The icon does not own its menu.
    std::unique_ptr<QMenu> menu;
    QAction* stop_action = nullptr;
};
