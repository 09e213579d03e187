#pragma once

#include <QString>

class QTextDocument;

// Has the document draw its rating symbols (⭐ ☀ 💧) filled and as tall as its text: in a colour
// emoji font where one is installed, and otherwise in the program's own font of filled ones. The
// fonts a system falls back on without one draw ⭐ and 💧 as outlines of half the text's height,
// and an outline star reads as an empty rating. Only how they are drawn changes, never the text.
void fillRatingSymbols(QTextDocument& document);

// The platform's colour emoji font, which is preferred for the symbols where it is installed.
QString colourEmojiFamily();

// The program's own font of filled symbols, drawn where no colour emoji font is installed.
QString filledSymbolFamily();
