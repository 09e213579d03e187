#pragma once

#include <QListView>
#include <QPersistentModelIndex>

// The completion popup's list. Every row is as high as the first, so a row's place is arithmetic:
// opening the popup over tens of thousands of proposals lays out nothing, where QListView places
// every row in turn at each keystroke. It is a QListView to the style and to screen readers, and
// draws its rows, takes clicks and steps through them with the keys as one in list mode does, a row
// per scroll step; everything of QListView that reads its own layout is replaced here.
class ProposalView : public QListView {
    Q_OBJECT

public:
    explicit ProposalView(QWidget* parent = nullptr);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void doItemsLayout() override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    QSize viewportSizeHint() const override;
    // Tell a screen reader which row, as QListView's would from its layout.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    int rows() const;
    // The rows the viewport shows whole, at least one.
    int shownRows() const;
    int rowAt(int y) const;
    QModelIndex indexOfRow(int row) const;

    // The first row's height, measured at each layout.
    int row_height = 0;
    QPersistentModelIndex hovered;
};
