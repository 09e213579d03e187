#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

#include "CurrentDirectory.h"
#include "Halvorin.h"
#include "WorkingFolder.h"

// A working directory laid out as the program expects (the icon and a data directory), made current
// for the test, with helpers to place entries and to look at the window.
class WindowFixture {
public:
    WindowFixture();

    std::filesystem::path dataDir() const { return root.dataDir(); }
    void placeEntry(const std::string& name, const std::string& picture,
                    const std::vector<std::string>& intro) const;
    static std::vector<std::string> elevenLines(const std::string& tag);

    template <typename Widget>
    static Widget* widget(const Halvorin& window, const char* name) {
        return window.findChild<Widget*>(QString::fromLatin1(name));
    }
    static QColor panelCentre(const Halvorin& window);
    static qint64 panelKey(const Halvorin& window);
    static QString description(const Halvorin& window);
    // False where the platform draws every character from a font of its own, seeing none of the
    // system's: Qt's offscreen platform on Windows, where a glyph test would prove nothing.
    static bool hasSystemFonts();

    WorkingFolder root;

private:
    CurrentDirectory cwd;
};

// The window's signals, recorded on the GUI thread. The window emits them on its worker thread, and
// a QSignalSpy on the window would record them there, unguarded. Relayed queued, they arrive in the
// order they were sent and after the window's own queued slots for each: once `ended` holds a call,
// every status text before it is in `statuses` and the window has shown it and enabled its button.
class WindowSignals : public QObject {
    Q_OBJECT

public:
    explicit WindowSignals(const Halvorin& window);

    // Waits until the update ends, or returns false after the given time.
    bool waitForEnd(int milliseconds);
    // Waits until the window has shown `text` in its status line, or returns false after the given
    // time.
    bool waitForStatus(const QString& text, int milliseconds);
    QStringList statusTexts() const;

    QSignalSpy statuses{this, &WindowSignals::statusIssued};
    QSignalSpy ended{this, &WindowSignals::updateEnded};

signals:
    void statusIssued(const QString& text);
    void updateEnded();
};

// Holds an update's worker in its first pause, after the first entry is saved, until released;
// later pauses pass. Made before the window, so it outlives the worker.
class FirstPauseHold {
public:
    FirstPauseHold();

    // The crawler setting that holds.
    std::function<void(std::chrono::duration<double>)> pause();
    // Waits until the worker holds, or returns false after the given time.
    bool waitUntilHeld(int milliseconds);
    // Lets the worker go on once set. Take it after the window is built: when an assertion ends the
    // test early, it is destroyed first and its broken promise releases the worker before the
    // window waits for it.
    std::promise<void> takeRelease();

private:
    std::promise<void> held;
    std::future<void> held_future;
    std::once_flag first_pause;
    std::promise<void> release;
    std::shared_future<void> released;
};
