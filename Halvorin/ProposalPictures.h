#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QHash>
#include <QImage>
#include <QObject>
#include <QStringList>

#include "PanelColours.h"
#include "entrystore/EntryStore.h"

// The small pictures beside the completion popup's rows: each entry's picture as a square of
// `side` device pixels, made as the panel's is (the same decoders, bounds and work budget) on a
// thread of its own, and kept for the rows shown again. Asking never waits: a picture not made yet
// is asked for, and pictureReady tells when it is. Only the rows last asked for are made; a
// request replaces the one before, so rows scrolled or typed away cost nothing more.
class ProposalPictures : public QObject {
    Q_OBJECT

public:
    // What the pictures kept may hold at most, whichever is reached first: the entries a user
    // scrolls through in a session, and their pixels at the side of a screen of twice the usual
    // density. Beyond either, the picture used longest ago goes.
    static constexpr std::size_t most_kept = 512;
    static constexpr std::size_t most_kept_bytes = 8u << 20;

    explicit ProposalPictures(entrystore::EntryStore store, QObject* parent = nullptr);
    // Waits for a picture being made, at most the decoders' work budget; those asked for and not
    // begun are dropped.
    ~ProposalPictures() override;

    ProposalPictures(const ProposalPictures&) = delete;
    ProposalPictures& operator=(const ProposalPictures&) = delete;

    // The pictures' side in device pixels, their ratio to the screen's logical pixels and the
    // panel's colours; a change forgets every picture made before it.
    void setLook(int side, qreal ratio, const PanelColours& colours);
    int side() const { return look.side; }
    const PanelColours& colours() const { return look.colours; }

    // The entry's picture: nullptr while it is still to be made, a null image when it can't be
    // shown.
    const QImage* find(const QString& name);
    // Makes the pictures of these entries not made yet, in this order, in place of those asked for
    // before.
    void want(const QStringList& names);
    // Forgets every picture, as the files may have changed.
    void forget();

    std::size_t keptCount() const { return static_cast<std::size_t>(kept.size()); }
    std::size_t keptBytes() const { return kept_bytes; }

signals:
    // A picture asked for is ready, on this object's thread.
    void pictureReady(const QString& name);
    // From the worker thread: made pictures wait to be taken.
    void made();

private:
    struct Look {
        int side = 0;
        qreal ratio = 1;
        PanelColours colours;
    };
    struct Task {
        std::string name;
        // Which look and which files it was asked for; a picture made for an older one is dropped.
        unsigned generation = 0;
        int side = 0;
        picture::Backdrop backdrop;
    };
    struct Made {
        std::string name;
        unsigned generation = 0;
        QImage image;
    };
    struct Kept {
        QImage image;
        std::list<QString>::iterator in_use;
    };

    void serve();
    void take();
    void keep(const QString& name, QImage image);

    // Never changed after construction, so the worker reads it without a lock.
    const entrystore::EntryStore store;
    Look look;
    unsigned generation = 0;
    QHash<QString, Kept> kept;
    // Most recently used first.
    std::list<QString> use_order;
    std::size_t kept_bytes = 0;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Task> tasks;
    std::vector<Made> done;
    bool stopping = false;
    std::thread worker;
};
