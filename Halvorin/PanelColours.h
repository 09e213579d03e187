#pragma once

#include <QColor>

#include "picture/PanelPicture.h"

class QPalette;

// The colours the picture panel brings of its own. In a light window they are the ones it always
// had; in a dark one they follow the palette, so that neither stands out as a bright square.
struct PanelColours {
    // Fills the panel in place of a picture that can't be shown.
    QColor placeholder;
    // Shows through the transparent parts of a picture.
    picture::Backdrop backdrop;

    bool operator==(const PanelColours& other) const {
        return placeholder == other.placeholder && backdrop.red == other.backdrop.red &&
               backdrop.green == other.backdrop.green && backdrop.blue == other.backdrop.blue;
    }
    bool operator!=(const PanelColours& other) const { return !(*this == other); }
};

PanelColours panelColours(const QPalette& palette);
