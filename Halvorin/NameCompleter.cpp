#include "NameCompleter.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QLineEdit>

#include "EntryNames.h"
#include "ProposalModel.h"

NameCompleter::NameCompleter(QLineEdit* edit, EntryStore entry_store, QObject* parent)
    : QObject(parent),
      line_edit(edit),
      store(std::move(entry_store)),
      proposals(new ProposalModel(kScreenful, this)),
      completer(new QCompleter(proposals, this)) {
    setObjectName(QStringLiteral("name_completer"));
    // The rows are already chosen and ordered; the completer's own prefix filter would drop every
    // pinyin match.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setMaxVisibleItems(kScreenful);
    // Once this slot has run, the field hands the completer the typed text, which opens the popup
    // over the new rows.
    connect(line_edit, &QLineEdit::textEdited, proposals, &ProposalModel::propose);
    line_edit->setCompleter(completer);
    line_edit->installEventFilter(this);
    connect(this, &NameCompleter::listingReady, this, &NameCompleter::adopt, Qt::QueuedConnection);
    lister = std::make_unique<CoalescingWorker>([this] { listCollection(); });
    refresh();
}

NameCompleter::~NameCompleter() {
    // A listing still running would signal this object.
    lister.reset();
}

void NameCompleter::refresh() {
    lister->request();
}

void NameCompleter::listCollection() {
    auto index = std::make_shared<const NameIndex>(listEntryNames(store, NameIndex::kMaxNames));
    {
        const std::lock_guard<std::mutex> lock(listed_mutex);
        listed = std::move(index);
    }
    emit listingReady();
}

void NameCompleter::adopt() {
    std::shared_ptr<const NameIndex> index;
    {
        const std::lock_guard<std::mutex> lock(listed_mutex);
        index = std::move(listed);
    }
    if (!index) {
        return;
    }
    proposals->setIndex(std::move(index));
    if (completer->popup()->isVisible()) {
        proposals->propose(line_edit->text());
    }
    emit namesRefreshed();
}

bool NameCompleter::eventFilter(QObject* watched, QEvent* event) {
    // The popup closing hands the focus back too; the collection has not changed for that.
    if (watched == line_edit && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        refresh();
    }
    return QObject::eventFilter(watched, event);
}
