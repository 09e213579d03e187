#include "ProposalDelegate.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QTextLayout>

#include "ProposalModel.h"
#include "ProposalPictures.h"

namespace {

// The line's text cut to `width`, around the match: as much before it as leaves room for a third
// of the width after it, the rest after it.
struct LineCut {
    QString before;
    QString match;
    QString after;
};

// Fitting a text to a width shapes it again; where its advance, already known, leaves a pixel to
// spare, it fits whatever the rounding, and comes back whole. Text with U+009C holds several
// variants of which eliding picks one, so it is always fitted.
QString fitted(const QString& text, int advance, const QFontMetrics& metrics,
               Qt::TextElideMode mode, int width) {
    if (advance < width && !text.contains(QChar(0x9C))) {
        return text;
    }
    return metrics.elidedText(text, mode, width);
}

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
    const int after_width = plain.horizontalAdvance(cut.after);
    const int before_room = std::max(room - after_width, room * 2 / 3);
    const int whole_before_width = plain.horizontalAdvance(cut.before);
    const QString before =
        fitted(cut.before, whole_before_width, plain, Qt::ElideLeft, before_room);
    const int before_width =
        before == cut.before ? whole_before_width : plain.horizontalAdvance(before);
    cut.before = before;
    cut.after = fitted(cut.after, after_width, plain, Qt::ElideRight, room - before_width);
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
    // Kept after the layout, or drawing it itemizes and shapes the whole text again.
    layout.setCacheEnabled(true);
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

// Between the picture and the row's edges, and between the picture and the text.
constexpr int picture_margin = 2;

// What the style keeps free on either side of an item's text.
int textMargins(const QStyleOptionViewItem& option) {
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    return 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1);
}

const QString name_gap = QStringLiteral("   ");

QColor textColour(const QStyleOptionViewItem& item, bool strong) {
    const bool selected = (item.state & QStyle::State_Selected) != 0;
    const QPalette::ColorGroup group =
        (item.state & QStyle::State_Enabled) == 0  ? QPalette::Disabled
        : (item.state & QStyle::State_Active) != 0 ? QPalette::Active
                                                   : QPalette::Inactive;
    if (selected) {
        return item.palette.color(group, QPalette::HighlightedText);
    }
    return item.palette.color(group, strong ? QPalette::Text : QPalette::PlaceholderText);
}

}  // namespace

ProposalDelegate::ProposalDelegate(ProposalPictures* row_pictures, QObject* parent)
    : QStyledItemDelegate(parent), pictures(row_pictures) {}

int ProposalDelegate::pictureSide(const QFontMetrics& metrics) {
    return 2 * metrics.height();
}

// Measuring shapes the text, twenty Chinese characters for the line's room: done at every row's
// size and paint, it was a fifth of a description row's paint.
const ProposalDelegate::FontMeasures& ProposalDelegate::measuresOf(const QFont& font) const {
    if (!last_measures || last_measures->font != font) {
        const QFontMetrics metrics(font);
        QFont bold(font);
        bold.setBold(true);
        last_measures = FontMeasures{
            font,
            bold,
            pictureSide(metrics),
            metrics.horizontalAdvance(name_gap),
            // The widest characters of a line are Chinese.
            metrics.horizontalAdvance(QString(line_characters, QChar(0x6C49))),
        };
    }
    return *last_measures;
}

int ProposalDelegate::widthHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const FontMeasures& measures = measuresOf(item.font);
    int width = measures.picture_side + 2 * picture_margin + textMargins(item) +
                QFontMetrics(item.font).horizontalAdvance(item.text);
    if (!index.data(ProposalModel::line_role).isNull()) {
        width += measures.gap + measures.line_room;
    }
    return width;
}

QSize ProposalDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const int side = measuresOf(option.font).picture_side;
    const int height =
        std::max(side + 2 * picture_margin, QStyledItemDelegate::sizeHint(option, index).height());
    return {widthHint(option, index), height};
}

void ProposalDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    // The popup follows the mouse and the arrow keys with its current row, not its selection.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (view != nullptr && view->currentIndex() == index) {
        item.state |= QStyle::State_Selected;
    }
    const QString name = item.text;
    item.text.clear();
    painter->save();
    const QRect area = paintFrame(painter, item, name);
    if (index.data(ProposalModel::line_role).isNull()) {
        const QString shown =
            QFontMetrics(item.font).elidedText(name, Qt::ElideRight, area.width());
        drawParts(painter, area, item.font, {{shown, inColour(textColour(item, true))}});
    } else {
        paintDescribed(painter, item, area, name, index);
    }
    painter->restore();
}

QRect ProposalDelegate::paintFrame(QPainter* painter, const QStyleOptionViewItem& item,
                                   const QString& name) const {
    const QWidget* widget = item.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const int side = measuresOf(item.font).picture_side;
    const QRect square(item.rect.left() + picture_margin,
                       item.rect.top() + (item.rect.height() - side) / 2, side, side);
    if (pictures != nullptr) {
        if (const QImage* picture = pictures->find(name)) {
            if (picture->isNull()) {
                painter->fillRect(square, pictures->colours().placeholder);
            } else {
                painter->drawImage(square, *picture);
            }
        }
    }
    QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    area.setLeft(square.right() + 1 + picture_margin + textMargins(item) / 2);
    return area;
}

void ProposalDelegate::paintDescribed(QPainter* painter, const QStyleOptionViewItem& item,
                                      const QRect& area, const QString& name,
                                      const QModelIndex& index) const {
    const QColor strong = textColour(item, true);
    const QColor muted = textColour(item, false);
    if (index.row() > 0 &&
        index.siblingAtRow(index.row() - 1).data(ProposalModel::line_role).isNull()) {
        painter->setPen(item.palette.color(QPalette::Mid));
        painter->drawLine(item.rect.topLeft(), item.rect.topRight());
    }

    const FontMeasures& measures = measuresOf(item.font);
    const QFontMetrics plain(item.font);
    // The name takes what the line leaves of the row, and at least a third of it.
    const int name_room =
        std::max(area.width() / 3, area.width() - measures.gap - measures.line_room);
    const QString shown_name = plain.elidedText(name, Qt::ElideRight, name_room) + name_gap;

    const LineCut cut =
        cutAround(index.data(ProposalModel::line_role).toString(),
                  index.data(ProposalModel::match_begin_role).toInt(),
                  index.data(ProposalModel::match_length_role).toInt(), plain,
                  QFontMetrics(measures.bold), area.width() - plain.horizontalAdvance(shown_name));
    drawParts(painter, area, item.font,
              {{shown_name, inColour(strong)},
               {cut.before, inColour(muted)},
               {cut.match, inColour(strong, true)},
               {cut.after, inColour(muted)}});
}
