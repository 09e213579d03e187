#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include <QObject>
#include <QThreadPool>

#include "entrystore/EntryStore.h"
#include "namesearch/NameIndex.h"

class QCompleter;
class QLineEdit;
class ProposalModel;

// Completion for the name field: while one types, a popup proposes the collection's names (see
// NameIndex for the order); choosing one puts that name in the field and queries nothing.
//
// The names follow the collection without a directory watch: the folder is listed again whenever
// the field gains focus and whenever refresh() is called (the window calls it when an update
// ends). Listing and indexing run on a thread of their own; a keystroke only reads the index.
class NameCompleter : public QObject {
    Q_OBJECT

public:
    // The popup's rows; it shows every proposal at once.
    static constexpr int kScreenful = 10;

    NameCompleter(QLineEdit* line_edit, EntryStore store, QObject* parent = nullptr);
    ~NameCompleter() override;

    void refresh();

signals:
    // A new listing is in use.
    void namesRefreshed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes the newest listing into use.
    void adopt();

    QLineEdit* line_edit;
    EntryStore store;
    ProposalModel* proposals;
    QCompleter* completer;
    // Set while a listing waits to start: another request then has nothing newer to read.
    std::atomic<bool> listing_queued{false};
    // The listing thread hands its index over here rather than inside the queued call: a lock of
    // our own makes the hand-over visible to ThreadSanitizer, which can't see into Qt's event queue.
    std::mutex listed_mutex;
    std::shared_ptr<const NameIndex> listed;
    QThreadPool lister;
};
