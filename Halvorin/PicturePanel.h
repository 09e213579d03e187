#pragma once

#include <QLabel>

// The window's picture panel: a label that a click, or Enter or Space once the keyboard has
// reached it, asks to open larger. It takes the focus from the keyboard alone, last in the
// window's order, and shows it with a frame in the colour of the focus.
class PicturePanel : public QLabel {
    Q_OBJECT

public:
    explicit PicturePanel(QWidget* parent);

signals:
    void openRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
