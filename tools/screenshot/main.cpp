// Takes the README's pictures of the real window: updates the collection from a site, queries one
// plant and saves the window as a PNG; given further pairs of a PNG and a text, types each text
// into the name field in turn and saves the window with its completion popup (an empty text presses
// Down in the empty field, which lists the whole collection). Run it in a folder holding
// resources/icon/icon.png, on a display with a CJK font (scripts/screenshot.sh sets both up). With
// "-" for the site root it updates nothing and queries the folder's collection as it is, as the
// Windows installer check does after an upgrade.
//
// Usage: halvorin-screenshot SITE_ROOT|- OUTPUT_PNG [PLANT_NAME [POPUP_PNG TYPED]...] [Qt options]

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "Application.h"
#include "Halvorin.h"
#include "NameCompleter.h"

using crawler::CrawlerSettings;

namespace {

const QString idle_status = QStringLiteral("数据状态: 未在更新数据, 数据更新进度: 0/0");
// In place of a site root: no update, the collection already in the working folder is queried.
const std::string no_update = "-";
constexpr int usage_status = 2;
constexpr int failure_status = 1;
// Three list pages of eight plants without pauses take a few seconds; a stalled site should not
// hang the script that runs this.
constexpr int timeout_ms = 120'000;
// Lets the window lay out and paint the new entry before it is grabbed.
constexpr int settle_ms = 500;

void fail(const QString& why) {
    std::cerr << "halvorin-screenshot: " << why.toStdString() << '\n';
    QCoreApplication::exit(failure_status);
}

template <typename T>
T* widget(Halvorin& window, const char* name) {
    return window.findChild<T*>(QString::fromLatin1(name));
}

// A lone "-" is an argument, as it is to most commands.
bool isOption(int argc, char** argv, int at) {
    return argc <= at || (argv[at][0] == '-' && argv[at][1] != '\0');
}

// The popup is a window of its own, so the picture is taken from the screen: the window and the
// popup below it.
bool saveWithPopup(Halvorin& window, const QString& output) {
    QAbstractItemView* popup = widget<QLineEdit>(window, "line_edit")->completer()->popup();
    if (!popup->isVisible()) {
        fail("the completion popup did not open");
        return false;
    }
    const QRect area = window.frameGeometry().united(popup->frameGeometry());
    const QPixmap shot =
        window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (!shot.save(output, "PNG", 0)) {
        fail("cannot write " + output);
        return false;
    }
    std::cout << "saved " << output.toStdString() << '\n';
    return true;
}

// Letters are typed key by key; Chinese is committed whole, as an input method does.
void enterText(QLineEdit* field, const QString& text) {
    const bool latin =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
    if (latin) {
        QTest::keyClicks(field, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(field, &commit);
}

struct PopupShot {
    QString typed;
    QString output;
};

// Types each text into the name field in turn, lets the popup paint and saves the window with it;
// closes the window after the last.
void takePopupShots(Halvorin& window, std::shared_ptr<const std::vector<PopupShot>> shots,
                    std::size_t at) {
    if (at == shots->size()) {
        window.close();
        return;
    }
    auto* field = widget<QLineEdit>(window, "line_edit");
    field->completer()->popup()->hide();
    field->clear();
    field->setFocus();
    if ((*shots)[at].typed.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Down);
    } else {
        enterText(field, (*shots)[at].typed);
    }
    QTimer::singleShot(settle_ms, &window, [&window, shots, at] {
        if (saveWithPopup(window, (*shots)[at].output)) {
            takePopupShots(window, shots, at + 1);
        }
    });
}

// Starts the popup pictures once the names the update saved are listed.
void typeForCompletion(Halvorin& window, std::vector<PopupShot> shots) {
    auto* completer = window.findChild<NameCompleter*>(QStringLiteral("name_completer"));
    auto once = std::make_shared<QMetaObject::Connection>();
    auto taken = std::make_shared<const std::vector<PopupShot>>(std::move(shots));
    *once = QObject::connect(completer, &NameCompleter::namesRefreshed, &window,
                             [&window, taken, once] {
                                 QObject::disconnect(*once);
                                 takePopupShots(window, taken, 0);
                             });
    completer->refresh();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<PopupShot> popup_shots;
    int next = 4;
    for (; !isOption(argc, argv, next) && !isOption(argc, argv, next + 1); next += 2) {
        popup_shots.push_back(
            {QString::fromUtf8(argv[next + 1]), QString::fromLocal8Bit(argv[next])});
    }
    if (isOption(argc, argv, 1) || isOption(argc, argv, 2) || !isOption(argc, argv, next)) {
        std::cerr << "usage: halvorin-screenshot SITE_ROOT|- OUTPUT_PNG [PLANT_NAME [POPUP_PNG "
                     "TYPED]...] [Qt options]\n";
        return usage_status;
    }
    CrawlerSettings settings;
    settings.site_root = argv[1];
    settings.pause = [](std::chrono::duration<double>) {};
    const QString output = QString::fromLocal8Bit(argv[2]);
    const QString plant =
        isOption(argc, argv, 3) ? QStringLiteral("熊童子") : QString::fromUtf8(argv[3]);

    // The status line reads idle before an update too, so a finished update is a progress text
    // followed by the idle one.
    bool progress_shown = false;
    QString last_status;
    return runHalvorin(argc, argv, settings, [&](Halvorin& window) {
        QTimer::singleShot(timeout_ms, &window, [] { fail("timed out"); });

        const auto query_and_save = [&window, &plant, &output, &popup_shots] {
            widget<QLineEdit>(window, "line_edit")->setText(plant);
            widget<QPushButton>(window, "button_find")->click();
            // A note in place of the description would not name the plant.
            if (!widget<QTextEdit>(window, "text_result")->toPlainText().contains(plant)) {
                fail("no entry shows for " + plant);
                return;
            }
            QTimer::singleShot(settle_ms, &window, [&window, output, &popup_shots] {
                if (!window.grab().save(output, "PNG", 0)) {
                    fail("cannot write " + output);
                    return;
                }
                std::cout << "saved " << output.toStdString() << '\n';
                if (popup_shots.empty()) {
                    window.close();
                } else {
                    typeForCompletion(window, popup_shots);
                }
            });
        };
        if (settings.site_root == no_update) {
            QTimer::singleShot(0, &window, query_and_save);
            return;
        }

        QObject::connect(&window, &Halvorin::statusIssued, &window,
                         [&progress_shown, &last_status](const QString& status) {
                             progress_shown = progress_shown || status != idle_status;
                             last_status = status;
                         });
        // Queued behind the status texts of the same update, so they have all arrived here.
        QObject::connect(&window, &Halvorin::updateEnded, &window,
                         [&window, &progress_shown, &last_status, query_and_save] {
                             if (!progress_shown || last_status != idle_status) {
                                 fail("the update did not finish; status: " +
                                      widget<QLabel>(window, "tip_label")->text());
                                 return;
                             }
                             query_and_save();
                         });
        widget<QPushButton>(window, "button_update")->click();
    });
}
