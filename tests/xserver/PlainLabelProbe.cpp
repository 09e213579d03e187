// A Qt program as plain as can be: one QLabel, no scaling asked for. Shows TEXT on the display it
// is given and prints the size of the drawn text in the screen's pixels, "WIDTH HEIGHT".
//
// Usage: plain_label_probe TEXT
#include <iostream>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "InkBox.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: plain_label_probe TEXT\n";
        return 2;
    }
    QLabel label(QString::fromUtf8(argv[1]));
    label.show();
    if (!QTest::qWaitForWindowExposed(&label)) {
        std::cerr << "plain_label_probe: the label was never shown\n";
        return 1;
    }
    const QSize ink = inkSize(label);
    std::cout << ink.width() << ' ' << ink.height() << std::endl;
    return 0;
}
