#include "BackgroundUpdate.h"

#include <exception>
#include <utility>

using crawler::CrawlerSettings;
using entrystore::DataDirLock;

namespace {

// Nothing when another writer holds the data directory or its lock file can't be made (its parent
// is missing): either way no update could store anything.
std::optional<DataDirLock> lockDataDir(const std::filesystem::path& data_dir) {
    try {
        return DataDirLock::tryAcquire(data_dir);
    } catch (const std::filesystem::filesystem_error&) {
        return std::nullopt;
    }
}

}  // namespace

BackgroundUpdate::BackgroundUpdate(CrawlerSettings settings, QObject* parent)
    : QObject(parent), crawler_settings(std::move(settings)) {
    crawler_settings.stop_requested = [this, asked = std::move(crawler_settings.stop_requested)] {
        return stop_requested || (asked && asked());
    };
}

BackgroundUpdate::~BackgroundUpdate() {
    wait();
}

QString BackgroundUpdate::idleStatus() {
    return QStringLiteral("数据状态: 未在更新数据, 数据更新进度: 0/0");
}

QString BackgroundUpdate::progressStatus(qint64 page, qint64 pages) {
    return QStringLiteral("数据状态: 正在在更新数据, 数据更新进度: %1/%2").arg(page).arg(pages);
}

bool BackgroundUpdate::start() {
    if (updating.exchange(true)) {
        return false;
    }
    // The previous worker has cleared the mark, so it is at most returning from run().
    wait();
    // Another process updating the same data directory counts as a running update too.
    writer_lock = lockDataDir(crawler_settings.savedir);
    if (!writer_lock) {
        updating = false;
        return false;
    }
    stop_requested = false;
    worker = std::thread([this] { run(); });
    return true;
}

void BackgroundUpdate::run() {
    try {
        // A module that can't be loaded fails the update as a crawler that can't be made does.
        crawler_handle = crawler_module.factory().make(crawler_settings,
                                                       std::exchange(writer_lock, std::nullopt));
        do {
            const qint64 page = crawler_handle->pagePointer() + 2;
            const auto pages = static_cast<qint64>(crawler_handle->pageUrls().size());
            emit progressIssued(page, pages);
            emit statusIssued(progressStatus(page, pages));
        } while (!crawler_handle->next());
        emit statusIssued(idleStatus());
    } catch (const std::exception&) {
        // The update ends here; the status line keeps the last text it showed.
    }
    crawler_handle.reset();
    updating = false;
    emit ended();
}

void BackgroundUpdate::wait() {
    if (worker.joinable()) {
        worker.join();
    }
}
