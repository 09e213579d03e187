/*
 * Measures what a widget draws by bounding each pixel that differs from its background.
 */
#include "InkBox.h"

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QWidget>

QSize inkSize(QWidget& widget) {
    // RGB32 pixels carry alpha 0xff, as rgb() does, so the two compare directly.
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = widget.palette().color(widget.backgroundRole()).rgb();
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] != background) {
                // Uniting with the initial null rectangle gives the pixel itself; without ink the
                // size stays 0 by 0.
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink.size();
}
