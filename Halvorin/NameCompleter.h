#pragma once

#include <memory>
#include <mutex>

#include <QObject>

#include "CoalescingWorker.h"
#include "entrystore/EntryStore.h"
#include "namesearch/DescriptionIndex.h"
#include "namesearch/NameIndex.h"

class QCompleter;
class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class ProposalDelegate;
class ProposalModel;
class ProposalPictures;

// Completion for the name field: while one types, a popup proposes the collection's names (see
// NameIndex for the order), then the other entries whose description lines hold the typed text;
// Down in the empty field lists every name. Choosing any row puts its entry's name in the field and
// queries nothing.
//
// The proposals follow the collection without a directory watch: the folder is listed and every
// record read again whenever refresh() is called (the window calls it when an update ends) and
// whenever the field gains focus while no listing is under way. The first listing starts once the
// field has been painted, so that it never delays the window's first frame; the focus the field
// gets when the window first becomes active comes while it runs, and starts no second one.
// Listing, reading and indexing run on a thread of their own; a keystroke only reads the indexes.
//
// The popup is as wide as its first rows need (see ProposalDelegate::sizeHint), never narrower
// than the field nor wider than the window or past the screen's edge, and shows `screenful` whole
// rows. The rows in sight ask ProposalPictures for their pictures whenever they change.
class NameCompleter : public QObject {
    Q_OBJECT

public:
    // The popup's rows at once, and the most names it proposes; description rows scroll.
    static constexpr int screenful = 10;

    NameCompleter(QLineEdit* line_edit, entrystore::EntryStore store, QObject* parent = nullptr);
    ~NameCompleter() override;

    void refresh();

signals:
    // A listing was asked for, on this thread.
    void listingRequested();
    // A new listing is in use.
    void namesRefreshed();
    // From the listing thread: a new listing waits to be taken into use.
    void listingReady();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void propose(const QString& typed);
    bool opensBrowsing(const QKeyEvent& key) const;
    // Opens the popup over every name of the collection.
    void browse();
    // Takes the newest listing into use.
    void adopt();
    // Runs on the listing thread.
    void listCollection();
    // The field's focus asks for a listing unless one is under way already.
    void refreshOnFocus(const QFocusEvent& focus);
    // Sizes the popup for the rows proposed.
    void fitPopup();
    // Asks for the pictures of the rows in sight, once the popup has laid them out.
    void wantPicturesSoon();
    void wantPictures();

    QLineEdit* line_edit;
    // Never changed after construction, so the listing thread reads it without a lock.
    const entrystore::EntryStore store;
    ProposalModel* proposals;
    QCompleter* completer;
    ProposalPictures* pictures;
    ProposalDelegate* delegate;
    bool pictures_wanted = false;
    // The listing thread hands its index over here, under a lock of our own rather than inside a
    // queued call, so that ThreadSanitizer sees the hand-over (it can't see into Qt's event queue).
    std::mutex listed_mutex;
    std::shared_ptr<const namesearch::NameIndex> listed;
    std::shared_ptr<const namesearch::DescriptionIndex> listed_descriptions;
    std::unique_ptr<CoalescingWorker> lister;
    // Set once the field has been painted and the first listing asked for.
    bool painted = false;
    // From a request until its listing is in use, on this thread.
    bool listing_under_way = false;
};
