#include "ui/statusbar.h"

#include <QMouseEvent>

namespace ui {

StatusBar::StatusBar(QWidget* parent)
    : QStatusBar(parent) {
    setSizeGripEnabled(false);
}

void StatusBar::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void StatusBar::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click) {
        onClick.fromUser();
    }
}

void StatusBar::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first press and release of a double-click have already clicked;
    // the second press must not click again.
    m_pressed = false;
    event->accept();
}

} // namespace ui
