#include "Application.h"

#include <iostream>
#include <optional>

#include <QApplication>

#include "ApplicationArguments.h"
#include "Halvorin.h"
#include "OpenGlSetting.h"
#include "ScreenScaling.h"
#include "UpdateTrayIcon.h"
#include "WindowsFonts.h"

using crawler::CrawlerSettings;

int runHalvorin(int argc, char** argv, CrawlerSettings crawler_settings,
                const std::function<void(Halvorin&)>& shown) {
    scaleAsTheDesktopSays();
    leaveOpenGlUnloaded();
    ApplicationArguments arguments(argc, argv, defaultPlatform());
    QApplication app(arguments.count(), arguments.values());
    useWindowsFonts();
    std::optional<Halvorin> window;
    try {
        window.emplace(std::move(crawler_settings));
    } catch (const StartupError& error) {
        std::cerr << "Halvorin: " << error.what() << '\n';
        return 1;
    }
    window->show();
    UpdateTrayIcon tray_icon(*window);
    if (shown) {
        shown(*window);
    }
    const int status = app.exec();
    // Closing the window does not stop an update: every entry it fetches is still written, while
    // the notification area, where there is one, shows it going on.
    tray_icon.finishUpdate();
    window->waitForUpdate();
    return status;
}
