#include "PanelColours.h"

#include <QPalette>

using picture::Backdrop;

namespace {

const QColor light_placeholder(0xe0, 0xe0, 0xe0);
// The light placeholder's step from white towards black, taken from a dark background towards
// its text instead.
constexpr double placeholder_step = 0x1f / 255.0;

QColor towards(const QColor& from, const QColor& to, double step) {
    const auto mix = [step](int a, int b) { return static_cast<int>(a + (b - a) * step + 0.5); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

}  // namespace

PanelColours panelColours(const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base);
    if (base.lightness() >= 128) {
        return {light_placeholder, Backdrop{}};
    }
    return {towards(base, palette.color(QPalette::Text), placeholder_step),
            Backdrop{static_cast<std::uint8_t>(base.red()), static_cast<std::uint8_t>(base.green()),
                     static_cast<std::uint8_t>(base.blue())}};
}
