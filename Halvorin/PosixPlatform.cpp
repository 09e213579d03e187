#include <cstdlib>

#include "ApplicationArguments.h"
#include "FilledSymbols.h"
#include "OpenGlSetting.h"

// The platform theme hands Qt the desktop's palette, dark or light, with no option needed.
std::string defaultPlatform() {
    return {};
}

// Debian's fonts-noto-color-emoji, which the package recommends.
QString colourEmojiFamily() {
    return QStringLiteral("Noto Color Emoji");
}

// Qt's xcb plugin takes its GL integration from this variable; a value the user set stays.
void leaveOpenGlUnloaded() {
    ::setenv("QT_XCB_GL_INTEGRATION", "none", 0);
}
