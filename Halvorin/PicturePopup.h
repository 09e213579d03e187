#pragma once

#include <filesystem>

#include <QImage>
#include <QWidget>

#include "PanelColours.h"
#include "picture/FittedPicture.h"

// The picture file fitted to `room`, in device pixels, for a screen of the given ratio of device
// pixels to the window's: null when it can't be shown.
QImage fittedImage(const std::filesystem::path& path, picture::PictureSize room,
                   picture::Backdrop backdrop, qreal ratio);

// The shown entry's picture larger, in a window of its own over the main one: its own aspect
// ratio, as large as the screen's free area allows and never larger than the picture, at the
// screen's own pixels. Esc, a click or losing the focus closes it, and it deletes itself.
class PicturePopup : public QWidget {
    Q_OBJECT

public:
    // Shows the picture at `picture`, or the placeholder when the path is empty or the picture
    // can't be shown, centred on the screen of `window`, which owns the popup.
    static PicturePopup* open(QWidget* window, const std::filesystem::path& picture,
                              const PanelColours& colours);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PicturePopup(QWidget* window, QImage picture, const QColor& placeholder);

    QImage shown;
    QColor fill;
};
