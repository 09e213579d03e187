#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QRawFont>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "DescriptionText.h"
#include "FilledSymbols.h"
#include "WindowFixture.h"

namespace {

// How one character of the description box is drawn: by which font, and how tall its ink is.
struct Drawn {
    QRawFont font;
    qreal height = 0;
};

// Whether the font's own name table names `family`. (A glyph run's family name is the one the
// text asked for, every family of its list joined.)
bool isFamily(const QRawFont& font, const QString& family) {
    const QByteArray names = font.fontTable("name");
    QByteArray utf16;
    for (const QChar c : family) {
        utf16.append(static_cast<char>(c.unicode() >> 8)).append(static_cast<char>(c.unicode()));
    }
    return names.contains(family.toLatin1()) || names.contains(utf16);
}

Drawn drawnAt(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    const int offset = position - block.position();
    for (const QGlyphRun& run : block.layout()->glyphRuns(offset, 1)) {
        const QRawFont font = run.rawFont();
        qreal height = 0;
        for (const quint32 glyph : run.glyphIndexes()) {
            height = std::max(height, font.boundingRect(glyph).height());
        }
        return {font, height};
    }
    return {};
}

class RatingSymbolTest : public ::testing::Test, public WindowFixture {};

// Outlines of half the text's height, as the fonts a system falls back on draw ⭐ and 💧, read as
// empty ratings: every symbol comes from the colour emoji font or the program's filled ones, at
// least nearly as tall as a Chinese character beside it, and the text itself is unchanged.
TEST_F(RatingSymbolTest, RatingsAreDrawnFilledAndAsTallAsTheText) {
    if (!hasSystemFonts()) {
        GTEST_SKIP() << "this platform lists no fonts of the system's";
    }
    std::vector<std::string> intro = elevenLines("x");
    intro[1] = "易活度: ⭐⭐⭐";
    intro[4] = "日照: ☀☀☀☀";
    intro[5] = "浇水量: 💧💧";
    placeEntry("entry", "", intro);
    Halvorin window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    widget<QLineEdit>(window, "line_edit")->setText("entry");
    QTest::mouseClick(widget<QPushButton>(window, "button_find"), Qt::LeftButton);
    QTextEdit* box = widget<QTextEdit>(window, "text_result");
    ASSERT_EQ(description(window), descriptionText(intro));
    QTextDocument& document = *box->document();
    // Laid out as painted.
    document.documentLayout()->documentSize();
    const QString text = document.toPlainText();
    const qreal character_height = drawnAt(document, text.indexOf(QStringLiteral("活"))).height;
    ASSERT_GT(character_height, 0);

    const QStringList filled = {colourEmojiFamily(), filledSymbolFamily()};
    for (const QString& symbol : {QStringLiteral("⭐"), QStringLiteral("☀"), QStringLiteral("💧")}) {
        for (int at = text.indexOf(symbol); at >= 0; at = text.indexOf(symbol, at + 1)) {
            SCOPED_TRACE(symbol.toStdString() + " at " + std::to_string(at));
            const Drawn drawn = drawnAt(document, at);
            EXPECT_TRUE(std::any_of(filled.begin(), filled.end(), [&](const QString& family) {
                return isFamily(drawn.font, family);
            }));
            EXPECT_GE(drawn.height, 0.75 * character_height);
        }
    }
    EXPECT_FALSE(document.isUndoAvailable()) << "the formatting is no edit of the user's";
}

}  // namespace
