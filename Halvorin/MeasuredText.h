#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <QTextLayout>

class QPainter;
class QPaintDevice;

// A text laid out once on one line in its formats, then asked how wide its parts are and for a part
// cut to a width, answering as QFontMetrics does for the part alone. Fitting a popup row's name and
// line to the row shaped their texts six times apart and once more in a layout of what was kept;
// now they are shaped once, and that layout draws the row, whole or what its cut keeps.
//
// The layout answers only where a part is shaped inside the text as it is alone: Chinese text, its
// digits, punctuation and signs, which is what plants' names and lines are written in. For other
// text, letters of the alphabets that fonts kern in pairs among them, QFontMetrics answers.
class MeasuredText {
public:
    // What eliding puts in place of the text it leaves out, in one font, and its glyphs on a line
    // of their own.
    struct Ellipsis {
        QString text;
        qreal width = 0;
        QList<QGlyphRun> glyphs;
        qreal ascent = 0;
    };
    // A part as eliding leaves it: its text, its advance unrounded, and which of the characters
    // from `from` to `to` it keeps, the ellipsis before them (ElideLeft) or after them.
    struct Piece {
        QString text;
        qreal width = 0;
        bool whole = true;
        int kept_from = 0;
        int kept_to = 0;
        bool ellipsis = false;
    };

    // What QFontMetrics::elidedText puts in: the font's own ellipsis, or three full stops.
    static Ellipsis ellipsisOf(const QFont& font);

    MeasuredText(const QString& text, const QFont& font,
                 const QVector<QTextLayout::FormatRange>& formats, QPaintDevice* device);

    // The unrounded advance of the part from `from` to `to`, in its own format; QFontMetrics'
    // horizontalAdvance is this rounded.
    qreal width(int from, int to) const;
    QString text(int from, int to) const;
    // As QFontMetrics::elidedText cuts that part, where `ellipsis` is that of the part's font.
    Piece elided(int from, int to, Qt::TextElideMode mode, int room,
                 const Ellipsis& ellipsis) const;
    // Whether the answers come from this text's own layout, which can then draw its parts.
    bool inPlace() const { return in_place; }
    // The whole text, its line centred in `area` and cut off at its edges.
    void draw(QPainter* painter, const QRect& area) const;
    // The characters from `from` to `to` in `colour`, `shift` further right than draw() puts
    // them: a part drawn as a layout of the parts shown would draw it, without making one.
    void drawPart(QPainter* painter, const QRect& area, int from, int to, qreal shift,
                  const QColor& colour) const;
    // `ellipsis` at `at` on the line, as a layout of the parts shown would draw it.
    void drawEllipsis(QPainter* painter, const QRect& area, qreal at, const Ellipsis& ellipsis,
                      const QColor& colour) const;

private:
    qreal x(int position) const;
    QPointF origin(const QRect& area) const;
    QFont fontAt(int position) const;

    QTextLayout layout;
    QTextLine line;
    bool in_place;
};
