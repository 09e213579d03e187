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

// Between the picture and the row's edges, and between the picture and the text.
constexpr int picture_margin = 2;

// What the style keeps free on either side of an item's text.
int textMargins(const QStyleOptionViewItem& option) {
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    return 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1);
}

// Room for line_characters of a line: the widest of them are Chinese.
int lineRoom(const QFontMetrics& metrics) {
    return metrics.horizontalAdvance(QString(ProposalDelegate::line_characters, QChar(0x6C49)));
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

QSize ProposalDelegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QFontMetrics metrics(item.font);
    const int side = pictureSide(metrics);
    int width =
        side + 2 * picture_margin + textMargins(item) + metrics.horizontalAdvance(item.text);
    if (!index.data(ProposalModel::line_role).isNull()) {
        width += metrics.horizontalAdvance(name_gap) + lineRoom(metrics);
    }
    const int height =
        std::max(side + 2 * picture_margin, QStyledItemDelegate::sizeHint(option, index).height());
    return {width, height};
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

    const int side = pictureSide(QFontMetrics(item.font));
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

    const QFontMetrics plain(item.font);
    // The name takes what the line leaves of the row, and at least a third of it.
    const int gap = plain.horizontalAdvance(name_gap);
    const int name_room = std::max(area.width() / 3, area.width() - gap - lineRoom(plain));
    const QString shown_name = plain.elidedText(name, Qt::ElideRight, name_room) + name_gap;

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
}
