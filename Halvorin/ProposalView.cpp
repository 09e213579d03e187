/*
 * Lays out, draws and steps through a list by arithmetic on one row height, with a vertical scroll
 * bar that counts rows rather than pixels. doItemsLayout() measures the height, updateGeometries()
 * sets the bar's range from it, and rowAt() and visualRect() turn points into rows and rows into
 * rectangles for hit-testing, selection and painting. A height of 0 means that no rows are laid
 * out, and the methods that need a height then do nothing or return an empty result. Several
 * overrides call QAbstractItemView directly, to pass over QListView's own layout.
 */
#include "ProposalView.h"

#include <algorithm>

#include <QAccessible>
#include <QHoverEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

ProposalView::ProposalView(QWidget* parent) : QListView(parent) {
    // What QCompleter gives the list it makes itself.
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setVerticalScrollMode(ScrollPerItem);
}

int ProposalView::rows() const {
    return model() != nullptr ? model()->rowCount(rootIndex()) : 0;
}

int ProposalView::shownRows() const {
    // A viewport 110 high with rows of 20 shows 5 whole; the partly visible sixth doesn't count.
    return row_height > 0 ? std::max(1, viewport()->height() / row_height) : 1;
}

// The result isn't held to the rows there are: indexOfRow() turns one outside them into an invalid
// index, and painting and selection clamp it. With rows 20 high and row 10 on top, y = -1 and y =
// -20 both give 9, and y = -21 gives 8, where plain division would give 10 for -1.
int ProposalView::rowAt(int y) const {
    if (row_height <= 0) {
        return -1;
    }
    // Rounded down above the viewport too: a point just above it is in the row scrolled past.
    const int rows_down = y >= 0 ? y / row_height : -((-y + row_height - 1) / row_height);
    return verticalScrollBar()->value() + rows_down;
}

QModelIndex ProposalView::indexOfRow(int row) const {
    return row >= 0 && row < rows() ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

// Where QListView places every row, only the first is measured: its height is every row's.
void ProposalView::doItemsLayout() {
    // Measured before the base call, which has updateGeometries() work out the scroll range from
    // this height.
    row_height = rows() > 0 ? sizeHintForRow(0) : 0;
    QAbstractItemView::doItemsLayout();
}

QRect ProposalView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.parent() != rootIndex() || row_height <= 0) {
        return {};
    }
    // A row scrolled past gets a negative top: with row 10 on top and rows 20 high, row 12 is at
    // 40 and row 9 at -20.
    return {0, (index.row() - verticalScrollBar()->value()) * row_height, viewport()->width(),
            row_height};
}

QModelIndex ProposalView::indexAt(const QPoint& point) const {
    if (point.x() < 0 || point.x() >= viewport()->width()) {
        return {};
    }
    return indexOfRow(rowAt(point.y()));
}

void ProposalView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.parent() != rootIndex()) {
        return;
    }
    const int row = index.row();
    const int shown = shownRows();
    int top = verticalScrollBar()->value();
    // With rows 10 to 14 in sight, EnsureVisible leaves the top alone for row 12, makes it 8 for
    // row 8, and 13 for row 17, which then comes last.
    switch (hint) {
        case EnsureVisible:
            if (row < top) {
                top = row;
            } else if (row >= top + shown) {
                top = row - shown + 1;
            }
            break;
        case PositionAtTop:
            top = row;
            break;
        case PositionAtBottom:
            top = row - shown + 1;
            break;
        case PositionAtCenter:
            top = row - shown / 2;
            break;
    }
    // The bar clamps the value to its range, so the cases above needn't: row 2 at the bottom of 5
    // asks for -2 and gets 0.
    verticalScrollBar()->setValue(top);
}

// As a list view steps: a page keeps one row of the last page in sight, and no move leaves the
// rows.
QModelIndex ProposalView::moveCursor(CursorAction action, Qt::KeyboardModifiers /*modifiers*/) {
    const int count = rows();
    if (count == 0) {
        return {};
    }
    const QModelIndex current = currentIndex();
    // With no current row, whatever the key, the first row becomes current.
    if (!current.isValid()) {
        return indexOfRow(0);
    }
    const int row = current.row();
    // With 5 rows in sight a page is 4; at least 1, so that the page keys still move when a single
    // row fits.
    const int page = std::max(1, shownRows() - 1);
    switch (action) {
        case MoveUp:
        case MovePrevious:
            return indexOfRow(std::max(0, row - 1));
        case MoveDown:
        case MoveNext:
            return indexOfRow(std::min(count - 1, row + 1));
        case MovePageUp:
            return indexOfRow(std::max(0, row - page));
        case MovePageDown:
            return indexOfRow(std::min(count - 1, row + page));
        case MoveHome:
            return indexOfRow(0);
        case MoveEnd:
            return indexOfRow(count - 1);
        case MoveLeft:
        case MoveRight:
            break;
    }
    return current;
}

int ProposalView::horizontalOffset() const {
    return 0;
}

int ProposalView::verticalOffset() const {
    return verticalScrollBar()->value() * row_height;
}

bool ProposalView::isIndexHidden(const QModelIndex& /*index*/) const {
    return false;
}

// Rows span the viewport's width, so a rectangle that meets it sideways takes every row between
// its top and bottom. An empty selection is still passed on, since the command may ask for the old
// one to be cleared.
void ProposalView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    if (selectionModel() == nullptr || row_height <= 0) {
        return;
    }
    // A drag upwards or to the left gives a rectangle with its corners exchanged.
    const QRect within = rect.normalized();
    const int first = std::max(0, rowAt(within.top()));
    const int last = std::min(rows() - 1, rowAt(within.bottom()));
    QItemSelection selection;
    if (first <= last && within.right() >= 0 && within.left() < viewport()->width()) {
        selection.select(indexOfRow(first), indexOfRow(last));
    }
    selectionModel()->select(selection, command);
}

QRegion ProposalView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        if (range.isValid() && range.parent() == rootIndex()) {
            // Rows are stacked without gaps, so the first and last rectangles united cover all the
            // rows between.
            region += visualRect(range.topLeft()).united(visualRect(range.bottomRight()));
        }
    }
    return region.intersected(viewport()->rect());
}

void ProposalView::updateGeometries() {
    const int shown = shownRows();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(shown);
    // The greatest value is the top row that puts the last one at the bottom: 95 for 100 rows with
    // 5 shown.
    verticalScrollBar()->setRange(0, std::max(0, rows() - shown));
    horizontalScrollBar()->setRange(0, 0);
    QAbstractItemView::updateGeometries();
}

// The scroll bars count rows.
void ProposalView::scrollContentsBy(int /*dx*/, int dy) {
    // Going from row 10 to 13 gives a dy of -3, which moves the pixels up by three row heights;
    // the strip uncovered is then painted.
    viewport()->scroll(0, dy * row_height);
}

QSize ProposalView::viewportSizeHint() const {
    return {viewport()->width(), rows() * row_height};
}

bool ProposalView::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            // Remembered here for paintEvent(), as a persistent index, so that it follows its row
            // when the model inserts or removes others.
            hovered = indexAt(static_cast<QHoverEvent*>(event)->pos());
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
            hovered = QModelIndex();
            break;
        default:
            break;
    }
    return QListView::viewportEvent(event);
}

// The rows in the exposed part, each drawn as a list view draws it: its row background from the
// style without the selection, then the delegate.
void ProposalView::paintEvent(QPaintEvent* event) {
    if (row_height <= 0 || itemDelegate() == nullptr) {
        return;
    }
    QPainter painter(viewport());
    const QStyleOptionViewItem base = viewOptions();
    const QRect exposed = event->rect();
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const bool enabled = (base.state & QStyle::State_Enabled) != 0;
    // Only rows touching the exposed part are visited: with row 10 on top and rows 20 high, a
    // strip from y = 40 to 59 draws row 12 alone.
    const int first = std::max(0, rowAt(exposed.top()));
    const int last = std::min(rows() - 1, rowAt(exposed.bottom()));
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = indexOfRow(row);
        QStyleOptionViewItem option = base;
        option.rect = visualRect(index);
        if (selectionModel() != nullptr && selectionModel()->isSelected(index)) {
            option.state |= QStyle::State_Selected;
        }
        // In a disabled view, rows keep the disabled look of the base option; otherwise each row's
        // own flags decide its state and colours.
        if (enabled) {
            const bool row_enabled = (model()->flags(index) & Qt::ItemIsEnabled) != 0;
            option.state.setFlag(QStyle::State_Enabled, row_enabled);
            option.palette.setCurrentColorGroup(row_enabled ? QPalette::Normal
                                                            : QPalette::Disabled);
        }
        if (focus && index == current) {
            option.state |= QStyle::State_HasFocus;
        }
        option.state.setFlag(QStyle::State_MouseOver, index == hovered);
        // The delegate gets the option with the selection still in it, so the selected state is
        // left to its drawing.
        QStyleOptionViewItem row_option = option;
        row_option.state &= ~QStyle::State_Selected;
        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &row_option, &painter, this);
        itemDelegate(index)->paint(&painter, option, index);
    }
}

void ProposalView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (QAccessible::isActive() && current.isValid()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        // No row is ever hidden, so the row number serves as the child number.
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
    QAbstractItemView::currentChanged(current, previous);
}

void ProposalView::selectionChanged(const QItemSelection& selected,
                                    const QItemSelection& deselected) {
    if (QAccessible::isActive()) {
        // value(0) gives an invalid index when nothing was added, and then no event is sent; of
        // several rows, the first is reported.
        const QModelIndex added = selected.indexes().value(0);
        if (added.isValid()) {
            QAccessibleEvent event(this, QAccessible::SelectionAdd);
            event.setChild(added.row());
            QAccessible::updateAccessibility(&event);
        }
        const QModelIndex removed = deselected.indexes().value(0);
        if (removed.isValid() && isVisible()) {
            QAccessibleEvent event(this, QAccessible::SelectionRemove);
            event.setChild(removed.row());
            QAccessible::updateAccessibility(&event);
        }
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}
