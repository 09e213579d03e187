/*
 * Checks MeasuredText against Qt's own results, once in numbers and once in pixels. The first test
 * lays out each sample text whole and asks for the width and the elided form of many of its parts,
 * which must equal what QFontMetrics gives for the part as a string of its own. The second draws
 * pieces of one layout, shifted together round two ellipses, and compares the image with a plain
 * layout of the shortened text. Both take their samples from the table of cases, the second by
 * index.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTextCharFormat>

#include "MeasuredText.h"

namespace {

struct Case {
    const char* what;
    QString text;
};

// Texts of the kinds rows show, and of the kinds measured apart.
const Case cases[] = {
    {"Chinese", QStringLiteral("浇水说明: 耐旱，见干见湿，盆土干透再浇水，夏季高温时少浇水。")},
    {"Chinese with signs", QStringLiteral("温度: 5℃～25℃，夏季高于35℃时注意通风（遮阴）。")},
    {"Latin that kerns and joins",
     QStringLiteral("Haworthia cooperi AVAWAY Tofu office ffl WAVE To Ty Yo 1/2")},
    {"Greek, Cyrillic, full-width", QStringLiteral("αβγ Ωμέγα Жизнь ＡＢＣ１２３，熊童子")},
    {"marks", QStringLiteral("cafe\u0301 e\u0301e\u0301 n\u0303a\u0308 夏季")},
    {"right to left",
     QStringLiteral("夏季 \u05E9\u05DC\u05D5\u05DD \u0627\u0644\u0639\u0631\u0628\u064A\u0629 ok")},
    {"four-byte characters", QStringLiteral("𠀀𠀁 熊童子 \U0001F335 cactus")},
    {"length variants", QStringLiteral("a long variant of the text\u009Cshort")},
    {"a tab and a control", QStringLiteral("季节:\t春秋型\u0007型")},
};

// Parts of a text between some of its places, none of them inside a character of two UTF-16 units.
std::vector<std::pair<int, int>> partsOf(const QString& text) {
    // The text must not be empty, as size - 1 is used as an index below.
    const int size = static_cast<int>(text.size());
    // Places may repeat or, in a text under four units, be negative; the condition below drops the
    // negative ones. With 9 units they are 0, 1, 3, 3, 4, 5, 8 and 9. Accents are not avoided: the
    // text of marks has 18 units, and its place 9 falls between an e and its accent.
    std::vector<int> places{0, 1, 3, size / 3, size / 2, size - 4, size - 1, size};
    std::vector<std::pair<int, int>> parts;
    for (const int from : places) {
        for (const int to : places) {
            // A part may begin at the very end, where it is empty; std::min keeps that lookup
            // inside the text. In the text of four-byte characters, places 1 and 3 are second
            // halves of a pair and are dropped, while 0 stays.
            if (0 <= from && from <= to && to <= size &&
                !text.at(std::min(from, size - 1)).isLowSurrogate() &&
                (to == size || !text.at(to).isLowSurrogate())) {
                parts.emplace_back(from, to);
            }
        }
    }
    return parts;
}

// A text measured in place answers for each of its parts as QFontMetrics does for the part alone:
// its advance, and the part elided at each width from none to more than it needs, from either end,
// in the plain font and in the bold one that a row's match is drawn in.
TEST(MeasuredTextTest, PartsMeasureAndCutAsQFontMetricsMeasuresThemAlone) {
    QImage device(10, 10, QImage::Format_ARGB32_Premultiplied);
    const QFont plain = QApplication::font();
    QFont bold(plain);
    bold.setBold(true);
    for (const QFont& font : {plain, bold}) {
        const QFontMetrics metrics(font);
        const MeasuredText::Ellipsis ellipsis = MeasuredText::ellipsisOf(font);
        for (const auto& [what, text] : cases) {
            SCOPED_TRACE(what);
            QTextCharFormat format;
            // The layout below is always given the plain font, so in the bold round the weight
            // reaches it through this format alone, as it does for a match within a row.
            format.setFontWeight(font.weight());
            const MeasuredText measured(text, plain, {{0, static_cast<int>(text.size()), format}},
                                        &device);
            for (const auto& [from, to] : partsOf(text)) {
                SCOPED_TRACE(QStringLiteral("%1 to %2, %3")
                                 .arg(from)
                                 .arg(to)
                                 .arg(font.bold() ? "bold" : "plain")
                                 .toStdString());
                const QString part = text.mid(from, to - from);
                // The measured width can have a fraction, while QFontMetrics answers in whole
                // pixels, so the comparison is made after rounding.
                ASSERT_EQ(qRound(measured.width(from, to)), metrics.horizontalAdvance(part));
                // Runs from below nothing to a little more than enough: a part 40 wide is tried at
                // the 44 widths from -1 to 42, so both sides of each cut are seen.
                for (int room = -1; room <= metrics.horizontalAdvance(part) + 2; ++room) {
                    for (const Qt::TextElideMode mode : {Qt::ElideLeft, Qt::ElideRight}) {
                        const MeasuredText::Piece piece =
                            measured.elided(from, to, mode, room, ellipsis);
                        const QString expected = metrics.elidedText(part, mode, room);
                        ASSERT_EQ(piece.text.toStdString(), expected.toStdString())
                            << "at " << room << (mode == Qt::ElideLeft ? " from the left" : "");
                        ASSERT_EQ(qRound(piece.width), metrics.horizontalAdvance(expected));
                        // The flag must be set exactly when nothing was cut, which the expected
                        // text shows by being equal to the part.
                        ASSERT_EQ(piece.whole, expected == part);
                    }
                }
            }
        }
    }
}

QTextCharFormat inColour(const QColor& colour, bool bold = false) {
    QTextCharFormat format;
    format.setForeground(colour);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

// A popup row that cuts its line draws what it keeps from the layout of its whole text, parts in
// their colours and an ellipsis either side, as a layout of just the text shown would draw it.
TEST(MeasuredTextTest, PartsDrawnFromTheWholeLookAsTheTextShownLaidOut) {
    const QString name = QStringLiteral("熊童子   ");
    // Taken by position, so reordering the cases changes the text cut here and what the offsets
    // below select.
    const QString line = cases[1].text;
    // The offsets count from the start of name and line together. The name has 6 units, so from is
    // 10, match 16 and to 21; in the line alone these are 4, 10 and 15.
    const int from = static_cast<int>(name.size()) + 4;
    const int match = from + 6;
    const int to = match + 5;
    const QFont font = QApplication::font();
    const MeasuredText::Ellipsis ellipsis = MeasuredText::ellipsisOf(font);
    const QRect area(3, 2, 600, 40);
    // Gives both drawings the same size, format and white ground, so a difference between the
    // images can come only from the text.
    const auto painted = [](const std::function<void(QPainter*, QPaintDevice*)>& draw) {
        QImage image(620, 44, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        draw(&painter, &image);
        return image;
    };

    const QImage from_whole = painted([&](QPainter* painter, QPaintDevice* device) {
        const QString text = name + line;
        // The three ranges meet without a gap: 0 to 16, 16 to 21, and 21 to the end. The name lies
        // in a grey one but is drawn in black below, so the colour handed to drawPart has to win
        // over the format's.
        const MeasuredText measured(text, font,
                                    {{0, match, inColour(Qt::gray)},
                                     {match, to - match, inColour(Qt::black, true)},
                                     {to, static_cast<int>(text.size()) - to, inColour(Qt::gray)}},
                                    device);
        measured.drawPart(painter, area, 0, static_cast<int>(name.size()), 0, Qt::black);
        const qreal at = measured.width(0, static_cast<int>(name.size()));
        measured.drawEllipsis(painter, area, at, ellipsis, Qt::gray);
        // Moves a place in the whole text to where it is shown, just after the first ellipsis. If
        // the name is 60 wide, the ellipsis 12 and the text before from 100, the shift is -28 and
        // from lands at 72. One shift serves both parts and the closing ellipsis, which keeps them
        // joined.
        const qreal shift = at + ellipsis.width - measured.width(0, from);
        measured.drawPart(painter, area, from, match, shift, Qt::gray);
        measured.drawPart(painter, area, match, to, shift, Qt::black);
        measured.drawEllipsis(painter, area, shift + measured.width(0, to), ellipsis, Qt::gray);
    });
    const QImage laid_out = painted([&](QPainter* painter, QPaintDevice* device) {
        // Subtracting the name's length turns the offsets back into places in the line alone: here
        // 6 units from place 4.
        const QString before = ellipsis.text + line.mid(from - name.size(), match - from);
        const QString shown =
            name + before + line.mid(match - name.size(), to - match) + ellipsis.text;
        const int name_end = static_cast<int>(name.size());
        const int match_begin = name_end + static_cast<int>(before.size());
        MeasuredText(shown, font,
                     {{0, name_end, inColour(Qt::black)},
                      {name_end, match_begin - name_end, inColour(Qt::gray)},
                      {match_begin, to - match, inColour(Qt::black, true)},
                      {match_begin + to - match, static_cast<int>(ellipsis.text.size()),
                       inColour(Qt::gray)}},
                     device)
            .draw(painter, area);
    });
    // No tolerance is allowed: cutting from the whole must give the very pixels of the shorter
    // layout.
    EXPECT_EQ(from_whole, laid_out);
}

}  // namespace
