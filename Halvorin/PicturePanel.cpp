#include "PicturePanel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace {

constexpr int focus_width = 3;

}  // namespace

PicturePanel::PicturePanel(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

// On release inside, as a button takes a click: a press dragged off the panel opens nothing.
void PicturePanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        emit openRequested();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void PicturePanel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            emit openRequested();
            return;
        default:
            QLabel::keyPressEvent(event);
    }
}

// Drawn over the picture's edge, inside the panel, so that the panel keeps its size: in the
// colour a focused box takes, which the style's own dotted frame over a photo would not show.
void PicturePanel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), focus_width));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = focus_width / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}
