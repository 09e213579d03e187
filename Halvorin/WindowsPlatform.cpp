#include "ApplicationArguments.h"
#include "FilledSymbols.h"
#include "OpenGlSetting.h"

// Qt 5 follows the system's dark mode only when asked to. With 2 it takes a dark palette when apps
// are set to dark, and a light one again when they are set back, while the program runs; 1 would
// darken the title bar alone. The native style stays: it draws every box dark with that palette,
// where the Fusion style on top of it drew the description box black on black, without a frame.
// Named on the command line, it outranks QT_QPA_PLATFORM: whoever wants another platform, or
// other options of this one, gives -platform there.
std::string defaultPlatform() {
    return "windows:darkmode=2";
}

// Every Windows since 8.1 has it; Qt draws its glyphs filled, in one colour.
QString colourEmojiFamily() {
    return QStringLiteral("Segoe UI Emoji");
}

// The Windows platform plugin loads OpenGL only for a window that asks for it.
void leaveOpenGlUnloaded() {}
