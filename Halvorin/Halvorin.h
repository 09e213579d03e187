#pragma once

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "BackgroundUpdate.h"
#include "PanelColours.h"
#include "crawler/CrawlerSettings.h"
#include "entrystore/EntryStore.h"
#include "picture/PanelPicture.h"

class QGridLayout;
class QLabel;
class NameCompleter;
class QLineEdit;
class QPushButton;
class QScreen;
class QShowEvent;
class QTextEdit;
class QWindow;

// The window cannot be built: its start-up picture is missing or unusable.
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The program's only window: look an entry up by name or at random, and start a refresh of the
// collection from the website (a BackgroundUpdate it owns) while the status line shows the
// progress.
class QImage;

class Halvorin : public QWidget {
    Q_OBJECT

public:
    explicit Halvorin(QWidget* parent = nullptr);
    explicit Halvorin(crawler::CrawlerSettings crawler_settings, QWidget* parent = nullptr);
    ~Halvorin() override;

    void find();
    void randomRead();
    void showIntroduction(const std::vector<std::string>& intro);
    // Where `decoded` is given, it is left the picture as decoded (see PanelAndPicture).
    void showLabelImage(const std::filesystem::path& imagepath, QImage* decoded = nullptr);

    // The body of a background update; runs on the worker thread and never touches a widget. Hides
    // QWidget::update, which this window never calls by that name.
    void update() { background_update.run(); }
    // Returns once no update is running. The entry point calls it after the event loop ends.
    void waitForUpdate() { background_update.wait(); }
    bool updateRunning() const { return background_update.running(); }
    // Ends the running update after the entry being stored, as a completed one. Safe from any
    // thread.
    void stopUpdate() { background_update.stop(); }

signals:
    // The update's own signals, passed on from the worker thread as they come.
    void statusIssued(const QString& text);
    // The page counts of each progress text, for what shows them elsewhere.
    void progressIssued(qint64 page, qint64 pages);
    void updateEnded();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildWidgets();
    void placeWidgets();
    void connectActions();
    void startUpdate();
    void showEntry(const std::string& name);
    void showNote(const QString& note);
    void nameForReaders();
    void showPlaceholder();
    void remakePanel();
    qreal panelRatio() const;
    void followScreenOf(QWindow* shown_window);
    void followDensityOf(QScreen* screen);
    void matchPanelToScreen();

    QGridLayout* grid;
    QLabel* label_name;
    QLineEdit* line_edit;
    QPushButton* button_find;
    QPushButton* button_random;
    QPushButton* button_update;
    QLabel* tip_label;
    QLabel* label_result;
    QTextEdit* text_result;
    // Null until built: the palette may change before.
    QLabel* show_label = nullptr;
    NameCompleter* name_completer;
    // What the panel was last made from, a picture file or nothing for the placeholder, and with
    // which colours: a window moved to a screen of another density, or into another theme, makes
    // it again from the file rather than stretch or keep what it has.
    std::filesystem::path panel_source;
    PanelColours panel_colours;
    // Every panel is made on this thread, each keeping what resizing it leaves for the next.
    picture::PanelMaker panel_maker;
    // The native window whose screen the panel follows, and that screen's density signals.
    QPointer<QWindow> followed_window;
    QMetaObject::Connection logical_density_change;
    QMetaObject::Connection physical_density_change;

    entrystore::EntryStore store;
    std::mt19937 random;
    BackgroundUpdate background_update;
};
