/*
 * Supplies the window tests with a temporary working folder, stored entries, views into the
 * window's widgets and ways to wait for its worker. WindowSignals relays the window's signals to
 * its own spies, and its waits run the event loop that delivers them. FirstPauseHold uses two
 * promises: one tells the test that the worker has stopped, the other lets the worker go on.
 */
#include "WindowFixture.h"

#include <algorithm>

#include <QDeadlineTimer>
#include <QFontDatabase>
#include <QImage>
#include <QPixmap>

#include "FilledSymbols.h"
#include "entrystore/EntryStore.h"

namespace fs = std::filesystem;

using entrystore::EntryStore;

// `root` is declared before `cwd`, so the folder exists before it is made current, and `cwd` is
// destroyed before the folder is.
WindowFixture::WindowFixture() : cwd(root.path()) {}

void WindowFixture::placeEntry(const std::string& name, const std::string& picture,
                               const std::vector<std::string>& intro) const {
    // Names under .invalid never resolve, so this address can only serve as text; the picture's
    // bytes are passed in directly.
    EntryStore(dataDir()).saveEntry({name, "http://example.invalid/" + name + ".jpg", intro},
                                    picture);
}

std::vector<std::string> WindowFixture::elevenLines(const std::string& tag) {
    std::vector<std::string> lines;
    for (int k = 0; k < 11; ++k) {
        lines.push_back("行" + std::to_string(k) + ": " + tag);
    }
    return lines;
}

QColor WindowFixture::panelCentre(const Halvorin& window) {
    const QImage image = widget<QLabel>(window, "show_label")->pixmap(Qt::ReturnByValue).toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

qint64 WindowFixture::panelKey(const Halvorin& window) {
    // Copies of a pixmap share its key, so an unchanged key means the panel still holds the same
    // pixmap.
    return widget<QLabel>(window, "show_label")->pixmap(Qt::ReturnByValue).cacheKey();
}

QString WindowFixture::description(const Halvorin& window) {
    return widget<QTextEdit>(window, "text_result")->toPlainText();
}

bool WindowFixture::hasSystemFonts() {
    const QStringList families = QFontDatabase().families();
    return std::any_of(families.begin(), families.end(),
                       [](const QString& family) { return family != filledSymbolFamily(); });
}

WindowSignals::WindowSignals(const Halvorin& window) {
    connect(&window, &Halvorin::statusIssued, this, &WindowSignals::statusIssued,
            Qt::QueuedConnection);
    connect(&window, &Halvorin::updateEnded, this, &WindowSignals::updateEnded,
            Qt::QueuedConnection);
}

bool WindowSignals::waitForEnd(int milliseconds) {
    // wait() notices only signals that arrive after it is called, so an end already recorded has
    // to be checked first.
    return !ended.isEmpty() || ended.wait(milliseconds);
}

bool WindowSignals::waitForStatus(const QString& text, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (!statusTexts().contains(text)) {
        // Each wait returns at any status text, so it gets only the time left: after 5 of 20
        // seconds, the next may take 15.
        if (deadline.hasExpired() || !statuses.wait(static_cast<int>(deadline.remainingTime()))) {
            return false;
        }
    }
    return true;
}

QStringList WindowSignals::statusTexts() const {
    QStringList texts;
    for (const QList<QVariant>& arguments : statuses) {
        texts << arguments.at(0).toString();
    }
    return texts;
}

FirstPauseHold::FirstPauseHold()
    : held_future(held.get_future()), released(release.get_future().share()) {}

std::function<void(std::chrono::duration<double>)> FirstPauseHold::pause() {
    return [this](std::chrono::duration<double>) {
        // Setting a promise twice throws, so only the first pause reports; once released, later
        // pauses pass straight through the wait.
        std::call_once(first_pause, [this] { held.set_value(); });
        released.wait();
    };
}

bool FirstPauseHold::waitUntilHeld(int milliseconds) {
    return held_future.wait_for(std::chrono::milliseconds(milliseconds)) ==
           std::future_status::ready;
}

std::promise<void> FirstPauseHold::takeRelease() {
    // This empties the member, so the release can be taken only once.
    return std::move(release);
}
