#pragma once

#include <QSize>

class QWidget;

// The size, in the screen's own pixels, of what `widget` draws over its background: for a label,
// its text as the screen shows it, however the text was laid out and scaled.
QSize inkSize(QWidget& widget);
