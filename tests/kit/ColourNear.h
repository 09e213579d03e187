#pragma once

#include <QColor>
#include <cstdlib>

// Whether each of red, green and blue is within `tolerance` of the expected colour: what scaling,
// smoothing and the platform's colour handling leave of a colour the test put there.
inline bool near(const QColor& actual, const QColor& expected, int tolerance = 16) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}
