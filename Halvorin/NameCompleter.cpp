#include "NameCompleter.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QtMath>

#include "PanelColours.h"
#include "ProposalDelegate.h"
#include "ProposalModel.h"
#include "ProposalPictures.h"
#include "ProposalView.h"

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

QCompleter* completerOf(ProposalModel* proposals, QObject* parent) {
    auto* completer = new ProposalCompleter(proposals, parent);
    // Before anything asks the completer for its popup, which would make a list of its own.
    completer->setPopup(new ProposalView);
    return completer;
}

}  // namespace

NameCompleter::NameCompleter(QLineEdit* edit, EntryStore entry_store, QObject* parent)
    : QObject(parent),
      line_edit(edit),
      store(std::move(entry_store)),
      proposals(new ProposalModel(screenful, this)),
      completer(completerOf(proposals, this)),
      pictures(new ProposalPictures(store, this)),
      delegate(new ProposalDelegate(pictures, completer->popup())) {
    setObjectName(QStringLiteral("name_completer"));
    // The rows are already chosen and ordered; the completer's own prefix filter would drop every
    // pinyin match.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCompletionRole(ProposalModel::completion_key_role);
    completer->setModelSorting(QCompleter::CaseSensitivelySortedModel);
    completer->setMaxVisibleItems(screenful);
    QAbstractItemView* popup = completer->popup();
    popup->setItemDelegate(delegate);
    popup->installEventFilter(this);
    connect(popup->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &NameCompleter::wantPicturesSoon);
    // Whatever proposed the rows, before the completer shows them.
    connect(proposals, &ProposalModel::modelReset, this, &NameCompleter::fitPopup);
    connect(proposals, &ProposalModel::modelReset, this, &NameCompleter::wantPicturesSoon);
    connect(pictures, &ProposalPictures::pictureReady, popup->viewport(),
            qOverload<>(&QWidget::update));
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

// The completer places the popup below the field, as wide as the field and as high as its rows'
// first size hint, and no smaller than the popup's minimum size: the minimum gives it its width
// and its whole rows.
void NameCompleter::fitPopup() {
    QAbstractItemView* popup = completer->popup();
    const int rows = proposals->rowCount();
    if (rows == 0) {
        return;
    }
    QStyleOptionViewItem option;
    option.initFrom(popup);
    option.font = popup->font();
    option.widget = popup;
    // The rows in sight when it opens, and as many again below them.
    int needed = 0;
    for (int row = 0; row < std::min(rows, 2 * screenful); ++row) {
        needed = std::max(needed, delegate->widthHint(option, proposals->index(row)));
    }
    const int frames = 2 * popup->frameWidth();
    if (rows > screenful) {
        needed += popup->verticalScrollBar()->sizeHint().width();
    }
    const QWidget* window = line_edit->window();
    const QScreen* screen = window->screen();
    const QRect field(line_edit->mapToGlobal(QPoint()), line_edit->size());
    int most_wide = window->width();
    // The completer opens the popup below the field, or above it where there is more room.
    int most_high = QWIDGETSIZE_MAX;
    if (screen != nullptr) {
        const QRect free = screen->availableGeometry();
        most_wide = std::min(most_wide, free.right() + 1 - field.left());
        most_high = std::max(free.bottom() - field.bottom(), field.top() - free.top());
    }
    // Never past the screen: where the field itself reaches past it, the completer's own width (the
    // field's, cut to the screen) stands.
    popup->setMinimumWidth(std::min(std::max(line_edit->width(), needed + frames), most_wide));
    // Exactly its whole rows: the completer's own height shows a sliver of the next.
    // Measured as the list measures it, so that the rows fill the height exactly.
    const int row_height = popup->sizeHintForRow(0);
    const int shown = std::max(1, std::min({rows, screenful, (most_high - frames) / row_height}));
    popup->setFixedHeight(shown * row_height + frames);

    const qreal ratio = popup->devicePixelRatioF();
    pictures->setLook(qRound(ProposalDelegate::pictureSide(QFontMetrics(option.font)) * ratio),
                      ratio, panelColours(line_edit->palette()));
}

void NameCompleter::wantPicturesSoon() {
    if (pictures_wanted) {
        return;
    }
    pictures_wanted = true;
    QMetaObject::invokeMethod(this, &NameCompleter::wantPictures, Qt::QueuedConnection);
}

void NameCompleter::wantPictures() {
    pictures_wanted = false;
    const QAbstractItemView* popup = completer->popup();
    QStringList names;
    if (popup->isVisible()) {
        const QModelIndex first = popup->indexAt(QPoint(0, 0));
        const QModelIndex last = popup->indexAt(QPoint(0, popup->viewport()->height() - 1));
        const int end = last.isValid() ? last.row() + 1 : proposals->rowCount();
        for (int row = first.isValid() ? first.row() : 0; row < end; ++row) {
            names << proposals->index(row).data(Qt::EditRole).toString();
        }
    }
    pictures->want(names);
}

void NameCompleter::refresh() {
    listing_under_way = true;
    lister->request();
    emit listingRequested();
}

void NameCompleter::listCollection() {
    std::vector<std::string> names = store.listEntryNames(NameIndex::max_names);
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
    // The pictures may have changed with the records.
    pictures->forget();
    if (completer->popup()->isVisible() && proposals->isBrowsing()) {
        proposals->browse();
    } else if (completer->popup()->isVisible()) {
        proposals->propose(line_edit->text());
    }
    emit namesRefreshed();
}

bool NameCompleter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == completer->popup() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
         event->type() == QEvent::Resize)) {
        wantPicturesSoon();
    }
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
