#include "ProposalDelegate.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QTextLayout>

#include "ProposalModel.h"

namespace {

// The line's text cut to `width`, around the match: as much before it as leaves room for a third
// of the width after it, the rest after it.
struct LineCut {
    QString before;
    QString match;
    QString after;
};

LineCut cutAround(const QString& line, int begin, int length, const QFontMetrics& plain,
                  const QFontMetrics& bold, int width) {
    LineCut cut{line.left(begin), line.mid(begin, length), line.mid(begin + length)};
    const int match_width = bold.horizontalAdvance(cut.match);
    if (match_width >= width) {
        cut.match = bold.elidedText(cut.match, Qt::ElideRight, width);
        cut.before.clear();
        cut.after.clear();
        return cut;
    }
    const int room = width - match_width;
    const int before_room = std::max(room - plain.horizontalAdvance(cut.after), room * 2 / 3);
    cut.before = plain.elidedText(cut.before, Qt::ElideLeft, before_room);
    cut.after =
        plain.elidedText(cut.after, Qt::ElideRight, room - plain.horizontalAdvance(cut.before));
    return cut;
}

// The row's text laid out once, its parts in their fonts and colours: drawing each part apart made
// Qt lay out and shape each of them again, and a row cost four times what a name row does.
void drawParts(QPainter* painter, const QRect& area, const QFont& font,
               const std::vector<std::pair<QString, QTextCharFormat>>& parts) {
    QString text;
    QVector<QTextLayout::FormatRange> formats;
    for (const auto& [part, format] : parts) {
        formats.push_back({text.size(), part.size(), format});
        text += part;
    }
    QTextLayout layout(text, font, painter->device());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid()) {
        return;
    }
    painter->setClipRect(area, Qt::IntersectClip);
    layout.draw(painter, QPointF(area.left(), area.top() + (area.height() - line.height()) / 2));
}

QTextCharFormat inColour(const QColor& colour, bool bold = false) {
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold) {
        format.setFontWeight(QFont::Bold);
    }
    return format;
}

}  // namespace

void ProposalDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    // The popup follows the mouse and the arrow keys with its current row, not its selection.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (view != nullptr && view->currentIndex() == index) {
        item.state |= QStyle::State_Selected;
    }
    if (index.data(ProposalModel::line_role).isNull()) {
        QStyledItemDelegate::paint(painter, item, index);
    } else {
        paintDescribed(painter, item, index);
    }
}

void ProposalDelegate::paintDescribed(QPainter* painter, QStyleOptionViewItem item,
                                      const QModelIndex& index) const {
    initStyleOption(&item, index);
    const QString name = item.text;
    item.text.clear();
    const QWidget* widget = item.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    painter->save();
    const bool selected = (item.state & QStyle::State_Selected) != 0;
    const QPalette::ColorGroup group =
        (item.state & QStyle::State_Enabled) == 0  ? QPalette::Disabled
        : (item.state & QStyle::State_Active) != 0 ? QPalette::Active
                                                   : QPalette::Inactive;
    const QColor strong =
        item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor muted = selected ? strong : item.palette.color(group, QPalette::PlaceholderText);
    if (index.row() > 0 &&
        index.siblingAtRow(index.row() - 1).data(ProposalModel::line_role).isNull()) {
        painter->setPen(item.palette.color(group, QPalette::Mid));
        painter->drawLine(item.rect.topLeft(), item.rect.topRight());
    }

    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const QFontMetrics plain(item.font);
    // A name as long as the row would hide the line, so it takes at most a third of it.
    const QString shown_name =
        plain.elidedText(name, Qt::ElideRight, area.width() / 3) + QStringLiteral("   ");

    QFont bold(item.font);
    bold.setBold(true);
    const LineCut cut =
        cutAround(index.data(ProposalModel::line_role).toString(),
                  index.data(ProposalModel::match_begin_role).toInt(),
                  index.data(ProposalModel::match_length_role).toInt(), plain, QFontMetrics(bold),
                  area.width() - plain.horizontalAdvance(shown_name));
    drawParts(painter, area, item.font,
              {{shown_name, inColour(strong)},
               {cut.before, inColour(muted)},
               {cut.match, inColour(strong, true)},
               {cut.after, inColour(muted)}});
    painter->restore();
}
