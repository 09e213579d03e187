// Takes the README's picture of the real window: updates the collection from a site, queries one
// plant and saves the window as a PNG. Run it in a folder holding resources/icon/icon.png, on a
// display with a CJK font (scripts/screenshot.sh sets both up).
//
// Usage: halvorin-screenshot SITE_ROOT OUTPUT_PNG [PLANT_NAME] [Qt options]

#include <chrono>
#include <iostream>
#include <string>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "Application.h"
#include "Halvorin.h"

namespace {

const QString kIdleStatus = QStringLiteral("数据状态: 未在更新数据, 数据更新进度: 0/0");
constexpr int kUsageStatus = 2;
constexpr int kFailureStatus = 1;
// Three list pages of eight plants without pauses take a few seconds; a stalled site should not
// hang the script that runs this.
constexpr int kTimeoutMs = 120'000;
// Lets the window lay out and paint the new entry before it is grabbed.
constexpr int kSettleMs = 500;

void fail(const QString& why) {
    std::cerr << "halvorin-screenshot: " << why.toStdString() << '\n';
    QCoreApplication::exit(kFailureStatus);
}

template <typename T>
T* widget(Halvorin& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argv[1][0] == '-' || argv[2][0] == '-') {
        std::cerr << "usage: halvorin-screenshot SITE_ROOT OUTPUT_PNG [PLANT_NAME] [Qt options]\n";
        return kUsageStatus;
    }
    CrawlerSettings settings;
    settings.site_root = argv[1];
    settings.pause = [](std::chrono::duration<double>) {};
    const QString output = QString::fromLocal8Bit(argv[2]);
    const QString plant =
        (argc > 3 && argv[3][0] != '-') ? QString::fromUtf8(argv[3]) : QStringLiteral("熊童子");

    // The status line reads idle before an update too, so a finished update is a progress text
    // followed by the idle one.
    bool progress_shown = false;
    QString last_status;
    return runHalvorin(argc, argv, settings, [&](Halvorin& window) {
        QTimer::singleShot(kTimeoutMs, &window, [] { fail("timed out"); });

        QObject::connect(&window, &Halvorin::statusIssued, &window,
                         [&progress_shown, &last_status](const QString& status) {
                             progress_shown = progress_shown || status != kIdleStatus;
                             last_status = status;
                         });
        // Queued behind the status texts of the same update, so they have all arrived here.
        QObject::connect(
            &window, &Halvorin::updateEnded, &window,
            [&window, &progress_shown, &last_status, &plant, &output] {
                if (!progress_shown || last_status != kIdleStatus) {
                    fail("the update did not finish; status: " +
                         widget<QLabel>(window, "tip_label")->text());
                    return;
                }
                widget<QLineEdit>(window, "line_edit")->setText(plant);
                widget<QPushButton>(window, "button_find")->click();
                // A note in place of the description would not name the plant.
                if (!widget<QTextEdit>(window, "text_result")->toPlainText().contains(plant)) {
                    fail("no entry shows for " + plant);
                    return;
                }
                QTimer::singleShot(kSettleMs, &window, [&window, output] {
                    if (!window.grab().save(output, "PNG", 0)) {
                        fail("cannot write " + output);
                        return;
                    }
                    std::cout << "saved " << output.toStdString() << '\n';
                    window.close();
                });
            });
        widget<QPushButton>(window, "button_update")->click();
    });
}
