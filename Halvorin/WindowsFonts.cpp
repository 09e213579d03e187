#include "WindowsFonts.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

void useWindowsFonts() {
#ifdef _WIN32
    // Qt's own fallback on Windows finds the Chinese through the system's font links but not the
    // symbols ⭐ 💧 ☀. Windows 10 has them all in these, the first being its font for Chinese
    // windows; under Wine the Linux fonts named last stand in (Wine draws WenQuanYi's ℃ blank).
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Segoe UI Emoji"),
                      QStringLiteral("Segoe UI Symbol"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Symbola")});
    QApplication::setFont(font);
#endif
}
