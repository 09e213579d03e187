#pragma once

#include <memory>
#include <mutex>

#include <QObject>

#include "CoalescingWorker.h"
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
    // From the listing thread: a new listing waits to be taken into use.
    void listingReady();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes the newest listing into use.
    void adopt();
    // Runs on the listing thread.
    void listCollection();

    QLineEdit* line_edit;
    // Never changed after construction, so the listing thread reads it without a lock.
    const EntryStore store;
    ProposalModel* proposals;
    QCompleter* completer;
    // The listing thread hands its index over here, under a lock of our own rather than inside a
    // queued call, so that ThreadSanitizer sees the hand-over (it can't see into Qt's event queue).
    std::mutex listed_mutex;
    std::shared_ptr<const NameIndex> listed;
    std::unique_ptr<CoalescingWorker> lister;
};
