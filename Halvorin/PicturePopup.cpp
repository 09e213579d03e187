#include "PicturePopup.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QtMath>

#include "picture/FittedPicture.h"

using picture::PictureError;
using picture::PictureSize;
using picture::renderFittedOfFile;

namespace {

// Kept free between the popup and the screen's edges, so that it reads as a popup, not a desktop.
constexpr int screen_margin = 24;
// The placeholder's size, the panel's own.
constexpr int placeholder_side = 300;

QScreen* screenOf(const QWidget* window) {
    QScreen* screen = window->screen();
    return screen != nullptr ? screen : QApplication::primaryScreen();
}

// The room in the screen's own pixels.
PictureSize roomOn(const QScreen& screen, qreal ratio) {
    const QRect free = screen.availableGeometry();
    const auto side = [ratio](int logical) {
        return static_cast<int>(std::max(1, logical - 2 * screen_margin) * ratio);
    };
    return {side(free.width()), side(free.height())};
}

}  // namespace

QImage fittedImage(const std::filesystem::path& path, PictureSize room, picture::Backdrop backdrop,
                   qreal ratio) {
    if (path.empty()) {
        return {};
    }
    try {
        const picture::PixelBuffer fitted = renderFittedOfFile(path, room, backdrop);
        QImage image = QImage(fitted.pixels.data(), fitted.width, fitted.height, fitted.width * 3,
                              QImage::Format_RGB888)
                           .convertToFormat(QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        return image;
    } catch (const PictureError&) {
        return {};
    }
}

PicturePopup* PicturePopup::open(QWidget* window, const std::filesystem::path& picture,
                                 const PanelColours& colours) {
    QScreen& screen = *screenOf(window);
    const qreal ratio = screen.devicePixelRatio();
    QImage shown = fittedImage(picture, roomOn(screen, ratio), colours.backdrop, ratio);
    auto* popup = new PicturePopup(window, std::move(shown), colours.placeholder);
    QRect placed(QPoint(), popup->size());
    placed.moveCenter(screen.availableGeometry().center());
    popup->move(placed.topLeft());
    // Sees a click anywhere else in the program, which a desktop without a window manager would
    // not turn into a change of focus.
    qApp->installEventFilter(popup);
    popup->show();
    popup->activateWindow();
    popup->setFocus(Qt::PopupFocusReason);
    return popup;
}

PicturePopup::PicturePopup(QWidget* window, QImage picture, const QColor& placeholder)
    : QWidget(window, Qt::Window | Qt::FramelessWindowHint),
      shown(std::move(picture)),
      fill(placeholder) {
    setObjectName(QStringLiteral("picture_popup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(window->windowTitle());
    if (shown.isNull()) {
        setFixedSize(placeholder_side, placeholder_side);
    } else {
        // Rounded up: the few device pixels past the picture's edge take the placeholder's colour.
        const qreal ratio = shown.devicePixelRatio();
        setFixedSize(qCeil(shown.width() / ratio), qCeil(shown.height() / ratio));
    }
}

void PicturePopup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), fill);
    if (!shown.isNull()) {
        painter.drawImage(QPoint(), shown);
    }
}

void PicturePopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PicturePopup::mousePressEvent(QMouseEvent*) {
    close();
}

bool PicturePopup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() != this) {
        close();
    }
    return QWidget::eventFilter(watched, event);
}

// Another window taking the focus, the main one too, closes the popup.
bool PicturePopup::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate) {
        close();
    }
    return QWidget::event(event);
}
