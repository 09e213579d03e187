#include "MeasuredText.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <QFontMetricsF>
#include <QPainter>

namespace {

// Characters each of which is a grapheme and shaped beside its neighbours as it is alone: the
// Chinese and Japanese characters, digits, punctuation, signs and full-width forms plants' names
// and lines are written in. Not the letters of alphabets, which fonts kern and join in pairs, nor
// marks, controls and format characters, surrogates, right-to-left and joining scripts, Hangul
// jamo and others.
bool shapedAlone(QChar c) {
    static constexpr std::pair<char16_t, char16_t> ranges[] = {
        {0x0020, 0x007E}, {0x00A0, 0x00FF}, {0x2010, 0x2027}, {0x2030, 0x205E}, {0x2070, 0x27BF},
        {0x2E80, 0x2FDF}, {0x3000, 0x3029}, {0x3030, 0x3098}, {0x309B, 0x9FFF}, {0xF900, 0xFAFF},
        {0xFE30, 0xFE4F}, {0xFF00, 0xFF9D}, {0xFFE0, 0xFFEE},
    };
    const char16_t code = c.unicode();
    const bool listed = std::any_of(
        std::begin(ranges), std::end(ranges),
        [code](const auto& range) { return range.first <= code && code <= range.second; });
    switch (c.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_NotAssigned:
            return false;
        default:
            return listed && !(code < 0x0100 && c.isLetter());
    }
}

}  // namespace

MeasuredText::Ellipsis MeasuredText::ellipsisOf(const QFont& font) {
    // Qt picks it inside its eliding, by the font's first face: a text Qt cuts shows which.
    const QFontMetrics metrics(font);
    const QString probe(8, QLatin1Char('M'));
    const QString cut =
        metrics.elidedText(probe, Qt::ElideRight, metrics.horizontalAdvance(probe) - 1);
    int kept = 0;
    while (kept < cut.size() && cut.at(kept) == QLatin1Char('M')) {
        ++kept;
    }
    Ellipsis ellipsis;
    ellipsis.text = cut.mid(kept);
    ellipsis.width = QFontMetricsF(font).horizontalAdvance(ellipsis.text);
    QTextLayout layout(ellipsis.text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (line.isValid()) {
        ellipsis.glyphs = layout.glyphRuns();
        ellipsis.ascent = line.ascent();
    }
    return ellipsis;
}

MeasuredText::MeasuredText(const QString& text, const QFont& font,
                           const QVector<QTextLayout::FormatRange>& formats, QPaintDevice* device)
    : layout(text, font, device), in_place(std::all_of(text.begin(), text.end(), shapedAlone)) {
    // Kept after the layout, or drawing it itemizes and shapes the whole text again.
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(formats);
    layout.beginLayout();
    line = layout.createLine();
    layout.endLayout();
}

qreal MeasuredText::x(int position) const {
    return line.isValid() ? line.cursorToX(position) : 0;
}

QFont MeasuredText::fontAt(int position) const {
    for (const QTextLayout::FormatRange& range : layout.formats()) {
        if (range.start <= position && position < range.start + range.length) {
            return range.format.font().resolve(layout.font());
        }
    }
    return layout.font();
}

QString MeasuredText::text(int from, int to) const {
    return layout.text().mid(from, to - from);
}

qreal MeasuredText::width(int from, int to) const {
    if (!in_place) {
        return QFontMetricsF(fontAt(from)).horizontalAdvance(text(from, to));
    }
    return x(to) - x(from);
}

// Qt's own steps: the part whole where it fits; otherwise, from the end that is kept, every
// grapheme while those taken are narrower than the ellipsis leaves, but not the one that reaches
// it, and never the last. Every character being a grapheme, and the text running one way, what
// is taken grows with each character, and the place is found by bisection.
MeasuredText::Piece MeasuredText::elided(int from, int to, Qt::TextElideMode mode, int room,
                                         const Ellipsis& ellipsis) const {
    if (!in_place) {
        const QFont font = fontAt(from);
        const QString part = text(from, to);
        const QString shown = QFontMetrics(font).elidedText(part, mode, room);
        const bool whole = shown == part;
        return {shown, QFontMetricsF(font).horizontalAdvance(shown), whole, from, to, !whole};
    }
    if (to - from <= 1 || width(from, to) <= room) {
        return {text(from, to), width(from, to), true, from, to, false};
    }
    const qreal available = room - ellipsis.width;
    if (available < 0) {
        const int none = mode == Qt::ElideLeft ? to : from;
        return {QString(), 0, false, none, none, false};
    }
    if (mode == Qt::ElideLeft) {
        // The last place whose characters up to the end reach what is available, or the start.
        int low = from;
        int high = to - 1;
        while (low < high) {
            const int middle = low + (high - low + 1) / 2;
            if (width(middle, to) >= available) {
                low = middle;
            } else {
                high = middle - 1;
            }
        }
        const int kept = low + 1;
        return {ellipsis.text + text(kept, to),
                ellipsis.width + width(kept, to),
                false,
                kept,
                to,
                true};
    }
    // The first place whose characters from the start reach what is available, or the end.
    int low = from + 1;
    int high = to;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (width(from, middle) >= available) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    const int kept = low - 1;
    return {text(from, kept) + ellipsis.text,
            width(from, kept) + ellipsis.width,
            false,
            from,
            kept,
            true};
}

QPointF MeasuredText::origin(const QRect& area) const {
    return {static_cast<qreal>(area.left()), area.top() + (area.height() - line.height()) / 2};
}

void MeasuredText::draw(QPainter* painter, const QRect& area) const {
    if (!line.isValid()) {
        return;
    }
    painter->setClipRect(area, Qt::IntersectClip);
    layout.draw(painter, origin(area));
}

void MeasuredText::drawPart(QPainter* painter, const QRect& area, int from, int to, qreal shift,
                            const QColor& colour) const {
    if (!line.isValid() || from >= to) {
        return;
    }
    painter->setClipRect(area, Qt::IntersectClip);
    painter->setPen(colour);
    const QPointF at = origin(area) + QPointF(shift, 0);
    for (const QGlyphRun& run : layout.glyphRuns(from, to - from)) {
        painter->drawGlyphRun(at, run);
    }
}

void MeasuredText::drawEllipsis(QPainter* painter, const QRect& area, qreal at,
                                const Ellipsis& ellipsis, const QColor& colour) const {
    if (!line.isValid()) {
        return;
    }
    painter->setClipRect(area, Qt::IntersectClip);
    painter->setPen(colour);
    // The ellipsis' glyphs sit on the baseline of a line of their own.
    const QPointF start = origin(area) + QPointF(at, line.ascent() - ellipsis.ascent);
    for (const QGlyphRun& run : ellipsis.glyphs) {
        painter->drawGlyphRun(start, run);
    }
}
