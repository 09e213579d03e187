#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "Halvorin.h"
#include "TempDir.h"

// A working directory laid out as the program expects (the icon and a data directory), made current
// for the test, with helpers to place entries and to look at the window.
class WindowFixture {
public:
    WindowFixture();

    std::filesystem::path dataDir() const { return root / "resources" / "succulents"; }
    void placeEntry(const std::string& name, const std::string& picture,
                    const std::vector<std::string>& intro) const;
    static std::vector<std::string> elevenLines(const std::string& tag);

    template <typename Widget>
    static Widget* widget(const Halvorin& window, const char* name) {
        return window.findChild<Widget*>(QString::fromLatin1(name));
    }
    static QColor panelCentre(const Halvorin& window);
    static qint64 panelKey(const Halvorin& window);
    static QString description(const Halvorin& window);

    TempDir root;

private:
    CurrentDirectory cwd;
};
