#include "NameCompleter.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>

#include "EntryNames.h"
#include "ProposalDelegate.h"
#include "ProposalModel.h"

using entrystore::EntryStore;
using namesearch::DescriptionIndex;
using namesearch::NameIndex;

namespace {

// Searches ProposalModel's completion keys for the typed text, and puts a chosen row's name in the
// field, whatever its key.
class ProposalCompleter : public QCompleter {
public:
    using QCompleter::QCompleter;

    QString pathFromIndex(const QModelIndex& index) const override {
        return index.data(Qt::EditRole).toString();
    }
};

}  // namespace

NameCompleter::NameCompleter(QLineEdit* edit, EntryStore entry_store, QObject* parent)
    : QObject(parent),
      line_edit(edit),
      store(std::move(entry_store)),
      proposals(new ProposalModel(screenful, this)),
      completer(new ProposalCompleter(proposals, this)) {
    setObjectName(QStringLiteral("name_completer"));
    // The rows are already chosen and ordered; the completer's own prefix filter would drop every
    // pinyin match.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCompletionRole(ProposalModel::completion_key_role);
    completer->setModelSorting(QCompleter::CaseSensitivelySortedModel);
    completer->setMaxVisibleItems(screenful);
    completer->popup()->setItemDelegate(new ProposalDelegate(completer->popup()));
    // Every row is one line high; a list that asked each of thousands of description rows for its
    // size would spend a keystroke's time on it.
    if (auto* list = qobject_cast<QListView*>(completer->popup())) {
        list->setUniformItemSizes(true);
    }
    // Once this slot has run, the field hands the completer the typed text, which opens the popup
    // over the new rows.
    connect(line_edit, &QLineEdit::textEdited, this, &NameCompleter::propose);
    line_edit->setCompleter(completer);
    line_edit->installEventFilter(this);
    connect(this, &NameCompleter::listingReady, this, &NameCompleter::adopt, Qt::QueuedConnection);
    lister = std::make_unique<CoalescingWorker>([this] { listCollection(); });
}

NameCompleter::~NameCompleter() {
    // A listing still running would signal this object.
    lister.reset();
}

// The completer looks the typed text up among the rows' keys whenever they change and whenever it
// is handed a new text. Handed it first, it looks it up in the new rows once, when they come, and
// finds the answer in its cache when the field hands it the same text.
void NameCompleter::propose(const QString& typed) {
    completer->setCompletionPrefix(typed);
    proposals->propose(typed);
}

void NameCompleter::refresh() {
    listing_under_way = true;
    lister->request();
    emit listingRequested();
}

void NameCompleter::listCollection() {
    std::vector<std::string> names = listEntryNames(store, NameIndex::max_names);
    // Records are read through the store's bounded reader; one that can't be read is left out.
    auto descriptions = std::make_shared<const DescriptionIndex>(
        names, [this](const std::string& name) { return store.loadRecord(name); });
    auto index = std::make_shared<const NameIndex>(std::move(names));
    {
        const std::lock_guard<std::mutex> lock(listed_mutex);
        listed = std::move(index);
        listed_descriptions = std::move(descriptions);
    }
    emit listingReady();
}

void NameCompleter::adopt() {
    listing_under_way = false;
    std::shared_ptr<const NameIndex> index;
    std::shared_ptr<const DescriptionIndex> descriptions;
    {
        const std::lock_guard<std::mutex> lock(listed_mutex);
        index = std::move(listed);
        descriptions = std::move(listed_descriptions);
    }
    if (!index) {
        return;
    }
    proposals->setIndex(std::move(index), std::move(descriptions));
    if (completer->popup()->isVisible() && proposals->isBrowsing()) {
        proposals->browse();
    } else if (completer->popup()->isVisible()) {
        proposals->propose(line_edit->text());
    }
    emit namesRefreshed();
}

bool NameCompleter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == line_edit && event->type() == QEvent::KeyPress &&
        opensBrowsing(*static_cast<QKeyEvent*>(event))) {
        browse();
        return true;
    }
    if (watched == line_edit && event->type() == QEvent::FocusIn) {
        refreshOnFocus(*static_cast<QFocusEvent*>(event));
    } else if (watched == line_edit && event->type() == QEvent::Paint && !painted) {
        painted = true;
        listing_under_way = true;
        // Queued: it runs once this paint has ended and the frame has been flushed.
        QMetaObject::invokeMethod(this, &NameCompleter::refresh, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

// Down, or Alt+Down as a combo box opens, in an empty field; while the popup shows, it takes the
// keys itself.
bool NameCompleter::opensBrowsing(const QKeyEvent& key) const {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return key.key() == Qt::Key_Down &&
           (modifiers == Qt::NoModifier || modifiers == Qt::AltModifier) &&
           line_edit->text().isEmpty() && !completer->popup()->isVisible();
}

void NameCompleter::browse() {
    completer->setCompletionPrefix(QString());
    proposals->browse();
    completer->complete();
}

void NameCompleter::refreshOnFocus(const QFocusEvent& focus) {
    // Before the first paint the first listing is still to come, and while one is under way it
    // lists the collection as it is now. The popup closing hands the focus back too; the
    // collection has not changed for that.
    if (painted && !listing_under_way && focus.reason() != Qt::PopupFocusReason) {
        refresh();
    }
}
