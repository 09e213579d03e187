#include "ProposalDelegate.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QTextLayout>

#include "MeasuredText.h"
#include "ProposalModel.h"
#include "ProposalPictures.h"

namespace {

// The parts of a description row's text: the name, a gap, and the line with the match in it.
struct RowParts {
    int name_end;
    int line_begin;
    int match_begin;
    int match_end;
    int end;
};

// What of a description row's text is shown: the name, then the line cut to the rest of the row
// around the match, with as much before it as leaves room for a third of the width after it, the
// rest after it.
struct RowCut {
    MeasuredText::Piece name;
    MeasuredText::Piece before;
    MeasuredText::Piece match;
    MeasuredText::Piece after;

    bool whole() const { return name.whole && before.whole && match.whole && after.whole; }
};

// A part as eliding leaves it, but whole wherever its advance, rounded, leaves a pixel to spare:
// then it fits whatever the rounding, and is not measured again. Text with U+009C holds several
// variants of which eliding picks one, so it is always fitted.
MeasuredText::Piece fitted(const MeasuredText& measured, int from, int to, Qt::TextElideMode mode,
                           int room, const MeasuredText::Ellipsis& ellipsis) {
    const qreal width = measured.width(from, to);
    const QString part = measured.text(from, to);
    if (qRound(width) < room && !part.contains(QChar(0x9C))) {
        return {part, width, true, from, to, false};
    }
    return measured.elided(from, to, mode, room, ellipsis);
}

// Cuts the row's line to `width` around its match, the match in bold.
void cutLine(RowCut& cut, const MeasuredText& measured, const RowParts& parts, int width,
             const MeasuredText::Ellipsis& ellipsis, const MeasuredText::Ellipsis& bold_ellipsis) {
    const qreal whole_match_width = measured.width(parts.match_begin, parts.match_end);
    const int match_width = qRound(whole_match_width);
    if (match_width >= width) {
        cut.match = measured.elided(parts.match_begin, parts.match_end, Qt::ElideRight, width,
                                    bold_ellipsis);
        cut.before = {QString(), 0, false, parts.match_begin, parts.match_begin, false};
        cut.after = {QString(), 0, false, parts.match_end, parts.match_end, false};
        return;
    }
    cut.match = {measured.text(parts.match_begin, parts.match_end),
                 whole_match_width,
                 true,
                 parts.match_begin,
                 parts.match_end,
                 false};
    const int room = width - match_width;
    const int after_width = qRound(measured.width(parts.match_end, parts.end));
    const int before_room = std::max(room - after_width, room * 2 / 3);
    cut.before =
        fitted(measured, parts.line_begin, parts.match_begin, Qt::ElideLeft, before_room, ellipsis);
    cut.after = fitted(measured, parts.match_end, parts.end, Qt::ElideRight,
                       room - qRound(cut.before.width), ellipsis);
}

// Draws the name at the start of a row's text as its cut keeps it; returns where it ends.
qreal drawName(QPainter* painter, const QRect& area, const MeasuredText& measured,
               const MeasuredText::Piece& name, const MeasuredText::Ellipsis& ellipsis,
               const QColor& colour) {
    measured.drawPart(painter, area, 0, name.kept_to, 0, colour);
    qreal at = measured.width(0, name.kept_to);
    if (name.ellipsis) {
        measured.drawEllipsis(painter, area, at, ellipsis, colour);
        at += ellipsis.width;
    }
    return at;
}

// Draws what of the row's text its cut keeps where a layout of the parts shown would, from the
// layout of the whole: making that layout would shape the row's text a second time.
void drawCut(QPainter* painter, const QRect& area, const MeasuredText& measured,
             const RowParts& parts, const RowCut& cut, const MeasuredText::Ellipsis& ellipsis,
             const QColor& strong, const QColor& muted) {
    qreal at = drawName(painter, area, measured, cut.name, ellipsis, strong);
    at += measured.width(parts.name_end, parts.line_begin);
    if (cut.before.ellipsis) {
        measured.drawEllipsis(painter, area, at, ellipsis, muted);
        at += ellipsis.width;
    }
    const qreal shift = at - measured.width(0, cut.before.kept_from);
    measured.drawPart(painter, area, cut.before.kept_from, parts.match_begin, shift, muted);
    measured.drawPart(painter, area, parts.match_begin, parts.match_end, shift, strong);
    measured.drawPart(painter, area, parts.match_end, cut.after.kept_to, shift, muted);
    if (cut.after.ellipsis) {
        measured.drawEllipsis(painter, area, shift + measured.width(0, cut.after.kept_to), ellipsis,
                              muted);
    }
}

// Lays a text out once, its parts in their fonts and colours: drawing each part apart made Qt lay
// out and shape each of them again, and a row cost four times what a name row does.
void drawParts(QPainter* painter, const QRect& area, const QFont& font,
               const std::vector<std::pair<QString, QTextCharFormat>>& parts) {
    QString text;
    QVector<QTextLayout::FormatRange> formats;
    for (const auto& [part, format] : parts) {
        formats.push_back({text.size(), part.size(), format});
        text += part;
    }
    MeasuredText(text, font, formats, painter->device()).draw(painter, area);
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
            pictureSide(metrics),
            metrics.horizontalAdvance(name_gap),
            // The widest characters of a line are Chinese.
            metrics.horizontalAdvance(QString(line_characters, QChar(0x6C49))),
            MeasuredText::ellipsisOf(font),
            MeasuredText::ellipsisOf(bold),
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
        const QColor strong = textColour(item, true);
        const MeasuredText measured(name, item.font, {{0, name.size(), inColour(strong)}},
                                    painter->device());
        const MeasuredText::Ellipsis& ellipsis = measuresOf(item.font).ellipsis;
        const MeasuredText::Piece shown =
            measured.elided(0, name.size(), Qt::ElideRight, area.width(), ellipsis);
        if (shown.whole) {
            measured.draw(painter, area);
        } else if (measured.inPlace()) {
            drawName(painter, area, measured, shown, ellipsis, strong);
        } else {
            drawParts(painter, area, item.font, {{shown.text, inColour(strong)}});
        }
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
    const QString line = index.data(ProposalModel::line_role).toString();
    const int begin = std::clamp(index.data(ProposalModel::match_begin_role).toInt(), 0,
                                 static_cast<int>(line.size()));
    const int length = std::clamp(index.data(ProposalModel::match_length_role).toInt(), 0,
                                  static_cast<int>(line.size()) - begin);
    RowParts parts{};
    parts.name_end = name.size();
    parts.line_begin = parts.name_end + name_gap.size();
    parts.match_begin = parts.line_begin + begin;
    parts.match_end = parts.match_begin + length;
    parts.end = parts.line_begin + line.size();
    const QTextCharFormat name_format = inColour(strong);
    const QTextCharFormat line_format = inColour(muted);
    const QTextCharFormat match_format = inColour(strong, true);
    const MeasuredText measured(name + name_gap + line, item.font,
                                {{0, parts.line_begin, name_format},
                                 {parts.line_begin, begin, line_format},
                                 {parts.match_begin, length, match_format},
                                 {parts.match_end, parts.end - parts.match_end, line_format}},
                                painter->device());

    RowCut cut;
    // The name takes what the line leaves of the row, and at least a third of it.
    const int name_room =
        std::max(area.width() / 3, area.width() - measures.gap - measures.line_room);
    cut.name = measured.elided(0, parts.name_end, Qt::ElideRight, name_room, measures.ellipsis);
    const int name_width =
        qRound(cut.name.width + measured.width(parts.name_end, parts.line_begin));
    cutLine(cut, measured, parts, area.width() - name_width, measures.ellipsis,
            measures.bold_ellipsis);
    if (cut.whole()) {
        measured.draw(painter, area);
        return;
    }
    if (measured.inPlace() && cut.match.whole) {
        drawCut(painter, area, measured, parts, cut, measures.ellipsis, strong, muted);
        return;
    }
    drawParts(painter, area, item.font,
              {{cut.name.text + name_gap, name_format},
               {cut.before.text, line_format},
               {cut.match.text, match_format},
               {cut.after.text, line_format}});
}
