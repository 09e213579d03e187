#pragma once

#include <QStyledItemDelegate>

// Draws the completion popup's rows. A name row is drawn as a list draws it. A description row
// shows the entry's name, then the matched line in the palette's muted text with the typed text in
// bold, cut to the row's width around the match so that the match always shows; a line above the
// first such row sets them apart from the names. Colours come from the palette, so both light and
// dark themes read.
class ProposalDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    void paintDescribed(QPainter* painter, QStyleOptionViewItem item,
                        const QModelIndex& index) const;
};
