#include "FilledSymbols.h"

#include <array>

#include <QFontDatabase>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "text/RatingSymbols.h"

// Outside any namespace, as Qt's resource initialiser must be called.
static void loadSymbolFont() {
    Q_INIT_RESOURCE(symbols);
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/HalvorinSymbols.ttf"));
}

namespace {

// Loaded at the first description shown, not at start-up, which needs no symbol.
const QStringList& symbolFamilies() {
    static const QStringList families = [] {
        loadSymbolFont();
        return QStringList{colourEmojiFamily(), filledSymbolFamily()};
    }();
    return families;
}

// The length of the rating symbol that starts at `position`, or 0.
int symbolAt(const QString& text, int position) {
    static const std::array<QString, 3> symbols = {
        QString::fromUtf8(text::star), QString::fromUtf8(text::sun), QString::fromUtf8(text::drop)};
    for (const QString& symbol : symbols) {
        if (QStringView(text).mid(position).startsWith(symbol)) {
            return symbol.size();
        }
    }
    return 0;
}

}  // namespace

QString filledSymbolFamily() {
    return QStringLiteral("Halvorin Symbols");
}

void fillRatingSymbols(QTextDocument& document) {
    // A plain text document's positions are its text's UTF-16 indexes, a paragraph's end one.
    const QString text = document.toPlainText();
    QTextCharFormat format;
    format.setFontFamilies(symbolFamilies());
    QTextCursor cursor(&document);
    // Not an edit of the user's: nothing for Ctrl+Z to take back.
    document.setUndoRedoEnabled(false);
    // One change for the layout to follow, however many runs there are.
    cursor.beginEditBlock();
    for (int position = 0; position < text.size();) {
        int end = position;
        while (const int length = symbolAt(text, end)) {
            end += length;
        }
        if (end == position) {
            ++position;
            continue;
        }
        cursor.setPosition(position);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
        position = end;
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(true);
}
