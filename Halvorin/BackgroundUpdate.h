#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include <QObject>
#include <QString>

#include "crawler/Crawler.h"
#include "crawler/CrawlerModule.h"
#include "crawler/CrawlerSettings.h"
#include "entrystore/DataDirLock.h"

// Refreshes the collection from the website on one worker thread, as the data directory's single
// writer, and reports each step as a status text. At most one runs at a time; the window starts it
// and shows what it reports.
class BackgroundUpdate : public QObject {
    Q_OBJECT

public:
    explicit BackgroundUpdate(crawler::CrawlerSettings crawler_settings, QObject* parent = nullptr);
    ~BackgroundUpdate() override;

    // What the status line shows while no update runs, and before each step of one.
    static QString idleStatus();
    static QString progressStatus(qint64 page, qint64 pages);

    // GUI thread. Starts a worker running run() unless an update is running already, here or in
    // another process on the same data directory; true when one was started.
    bool start();
    // The body of an update, run on the worker thread.
    void run();
    // Returns once no update is running.
    void wait();
    bool running() const { return updating; }
    // Ends the running update after the entry being stored, as a completed one. Safe from any
    // thread.
    void stop() { stop_requested = true; }

signals:
    // Each is emitted on the worker thread, in the order of the update's steps.
    void statusIssued(const QString& text);
    void progressIssued(qint64 page, qint64 pages);
    void ended();

private:
    crawler::CrawlerSettings crawler_settings;
    std::atomic<bool> updating{false};
    std::atomic<bool> stop_requested{false};
    std::thread worker;
    // Taken on the GUI thread when an update starts, then handed to its crawler.
    std::optional<entrystore::DataDirLock> writer_lock;
    // Loaded by the first update's worker; outlives every crawler it made.
    crawler::CrawlerModule crawler_module;
    // Owned by the worker for the whole of an update.
    std::unique_ptr<crawler::Crawler> crawler_handle;
};
