/*
 * Makes small pictures on one worker thread and keeps the results, least recently used going
 * first, on the object's own thread. want() replaces the task queue, serve() renders from it and
 * leaves each result in a hand-over list, and the queued made() signal brings take() to store it
 * and announce it. The mutex guards the tasks, the hand-over list and the stop flag; the kept
 * pictures, the look and the generation belong to the object's thread and are used without it.
 */
#include "ProposalPictures.h"

#include <utility>

#include "picture/PanelPicture.h"

ProposalPictures::ProposalPictures(entrystore::EntryStore entry_store, QObject* parent)
    : QObject(parent), store(std::move(entry_store)) {
    setObjectName(QStringLiteral("proposal_pictures"));
    connect(this, &ProposalPictures::made, this, &ProposalPictures::take, Qt::QueuedConnection);
    // Started last, as serve() uses the queue and emits made() as soon as it runs.
    worker = std::thread([this] { serve(); });
}

ProposalPictures::~ProposalPictures() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // Set under the lock, so that the worker can't miss it between testing its condition and
        // going to sleep.
        stopping = true;
        tasks.clear();
    }
    wake.notify_one();
    worker.join();
}

void ProposalPictures::setLook(int side, qreal ratio, const PanelColours& colours) {
    if (side == look.side && ratio == look.ratio && colours == look.colours) {
        return;
    }
    look = {side, ratio, colours};
    forget();
}

void ProposalPictures::forget() {
    // Clearing the queue doesn't reach a picture being made or one waiting in done; the new number
    // makes take() drop both.
    ++generation;
    kept.clear();
    use_order.clear();
    kept_bytes = 0;
    const std::lock_guard<std::mutex> lock(mutex);
    tasks.clear();
}

// The pointer is into the kept pictures, so use it before anything calls keep() or forget().
const QImage* ProposalPictures::find(const QString& name) {
    const auto found = kept.find(name);
    if (found == kept.end()) {
        return nullptr;
    }
    // Moving the node leaves iterators to it valid, so in_use needs no update.
    use_order.splice(use_order.begin(), use_order, found->in_use);
    return &found->image;
}

void ProposalPictures::want(const QStringList& names) {
    std::deque<Task> wanted;
    if (look.side > 0) {
        for (const QString& name : names) {
            if (!kept.contains(name)) {
                wanted.push_back(
                    {name.toStdString(), generation, look.side, look.colours.backdrop});
            }
        }
    }
    {
        const std::lock_guard<std::mutex> lock(mutex);
        tasks = std::move(wanted);
    }
    wake.notify_one();
}

// The picture is made as the panel's is, then read back at its small size: the JPEG's trip costs
// far less than the decoding of the stored picture.
void ProposalPictures::serve() {
    picture::PanelMaker maker;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !tasks.empty(); });
        if (stopping) {
            return;
        }
        Task task = std::move(tasks.front());
        tasks.pop_front();
        // Rendering runs unlocked, so that want(), forget() and take() don't wait for a decoder.
        lock.unlock();
        QImage image;
        try {
            const std::string jpeg =
                maker.renderPanelJpegOfFile(store.picturePath(task.name), task.side, task.backdrop);
            image = QImage::fromData(reinterpret_cast<const uchar*>(jpeg.data()),
                                     static_cast<int>(jpeg.size()), "JPEG")
                        .convertToFormat(QImage::Format_RGB32);
        } catch (const picture::PictureError&) {
            // Shown as the placeholder.
        }
        lock.lock();
        done.push_back({task.name, task.generation, std::move(image)});
        lock.unlock();
        emit made();
        lock.lock();
    }
}

// Taken under a lock of our own rather than inside the queued call, so that ThreadSanitizer sees
// the hand-over (it can't see into Qt's event queue).
void ProposalPictures::take() {
    std::vector<Made> taken;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // One call may take several pictures; the queued calls for the others then find the list
        // empty and do nothing.
        taken.swap(done);
    }
    for (Made& made : taken) {
        if (made.generation != generation) {
            continue;
        }
        const QString name = QString::fromStdString(made.name);
        made.image.setDevicePixelRatio(look.ratio);
        // A null image is kept as well, so that want() doesn't ask again for a picture that failed
        // until forget() is called.
        keep(name, std::move(made.image));
        emit pictureReady(name);
    }
}

void ProposalPictures::keep(const QString& name, QImage image) {
    // A name can come twice, since want() queues again a picture that is still being made; the old
    // one's bytes and list node go first.
    const auto old = kept.find(name);
    if (old != kept.end()) {
        kept_bytes -= static_cast<std::size_t>(old->image.sizeInBytes());
        use_order.erase(old->in_use);
        kept.erase(old);
    }
    kept_bytes += static_cast<std::size_t>(image.sizeInBytes());
    use_order.push_front(name);
    kept.insert(name, {std::move(image), use_order.begin()});
    // At four bytes a pixel, a side of 64 takes 16,384 bytes, and 512 such pictures just fill the
    // byte bound; with larger sides the bytes run out before the count. The newest picture is at
    // the front, so it would be the last to go.
    while (kept.size() > static_cast<int>(most_kept) || kept_bytes > most_kept_bytes) {
        const auto oldest = kept.find(use_order.back());
        kept_bytes -= static_cast<std::size_t>(oldest->image.sizeInBytes());
        kept.erase(oldest);
        use_order.pop_back();
    }
}
