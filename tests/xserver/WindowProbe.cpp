// Starts the program as main() does, in the working directory, and once its window is on screen
// prints the picture panel's width and height in the screen's pixels, then the size of the status
// line's text in those pixels for its idle text and for each TEXT set on it, "WIDTH HEIGHT" apiece,
// one line.
//
// With --save PNG first, it also saves the window as it stands after the last text.
//
// Usage: window_probe [--save PNG] [TEXT...]
#include <iostream>
#include <vector>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include "Application.h"
#include "Halvorin.h"
#include "InkBox.h"

int main(int argc, char** argv) {
    QString saved;
    int first_text = 1;
    if (argc > 2 && QByteArray(argv[1]) == "--save") {
        saved = QString::fromUtf8(argv[2]);
        first_text = 3;
    }
    std::vector<QString> texts;
    for (int at = first_text; at < argc; ++at) {
        texts.push_back(QString::fromUtf8(argv[at]));
    }
    int program_argc = 1;
    return runHalvorin(program_argc, argv, {}, [&texts, &saved](Halvorin& window) {
        QTimer::singleShot(0, &window, [&window, &texts, &saved] {
            if (!QTest::qWaitForWindowExposed(&window)) {
                std::cerr << "window_probe: the window was never shown\n";
                QCoreApplication::exit(1);
                return;
            }
            auto* panel = window.findChild<QLabel*>(QStringLiteral("show_label"));
            auto* status_line = window.findChild<QLabel*>(QStringLiteral("tip_label"));
            const QSize panel_pixels = panel->grab().size();
            std::cout << panel_pixels.width() << ' ' << panel_pixels.height();
            for (std::size_t at = 0; at <= texts.size(); ++at) {
                if (at > 0) {
                    status_line->setText(texts[at - 1]);
                }
                const QSize ink = inkSize(*status_line);
                std::cout << ' ' << ink.width() << ' ' << ink.height();
            }
            std::cout << std::endl;
            if (!saved.isEmpty() && !window.grab().save(saved)) {
                std::cerr << "window_probe: cannot write " << saved.toStdString() << '\n';
                QCoreApplication::exit(1);
                return;
            }
            QCoreApplication::quit();
        });
    });
}
