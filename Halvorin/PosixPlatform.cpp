#include "ApplicationArguments.h"
#include "FilledSymbols.h"

// The platform theme hands Qt the desktop's palette, dark or light, with no option needed.
std::string defaultPlatform() {
    return {};
}

// Debian's fonts-noto-color-emoji, which the package recommends.
QString colourEmojiFamily() {
    return QStringLiteral("Noto Color Emoji");
}
