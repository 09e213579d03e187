// The real program against a given site, whose window is closed as soon as an update starts. The
// test that runs it checks that the process still ends only after the update has written
// everything. An update that ends with the window still open (one that failed at once) prints the
// status line and closes it.
#include <chrono>
#include <iostream>
#include <thread>

#include <QLabel>
#include <QPushButton>

#include "Application.h"
#include "Halvorin.h"

using crawler::CrawlerSettings;

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    CrawlerSettings settings;
    settings.site_root = argv[1];
    // Long enough that the update outlives the window by a clear margin.
    settings.pause = [](std::chrono::duration<double>) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    };
    return runHalvorin(argc, argv, settings, [](Halvorin& window) {
        QObject::connect(
            &window, &Halvorin::statusIssued, &window, [&window] { window.close(); },
            Qt::QueuedConnection);
        QObject::connect(
            &window, &Halvorin::updateEnded, &window,
            [&window] {
                std::cout << window.findChild<QLabel*>("tip_label")->text().toStdString()
                          << std::endl;
                window.close();
            },
            Qt::QueuedConnection);
        window.findChild<QPushButton*>("button_update")->click();
    });
}
