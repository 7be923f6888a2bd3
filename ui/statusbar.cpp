#include "ui/statusbar.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace ui {

StatusBar::StatusBar(QWidget* parent)
    : QStatusBar(parent) {
    setSizeGripEnabled(false);
}

QRect StatusBar::messageRect() const {
    // Where QStatusBar puts its message when it has no size grip and no
    // widgets: 6 pixels from the left and 12 from the right.
    return QRect(6, 0, width() - 18, height());
}

QString StatusBar::paintedText() const {
    const QString text = currentMessage();
    if (layoutDirection() != Qt::LeftToRight) {
        return text; // the text's end would show, not its start
    }
    const QFontMetrics metrics = fontMetrics();
    // A glyph that starts this far along lies wholly beyond the bar, even one
    // that overhangs to its left.
    const int reach = messageRect().width() + 2 * metrics.maxWidth();
    for (qsizetype length = 64; length < text.size(); length *= 2) {
        if (text.at(length - 1).isHighSurrogate()) {
            ++length;
        }
        if (metrics.horizontalAdvance(text.left(length)) >= reach) {
            return text.left(length);
        }
    }
    return text;
}

void StatusBar::paintEvent(QPaintEvent*) {
    // What QStatusBar paints, with the text cut where the bar has cut it off
    // already.
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
    painter.setPen(palette().windowText().color());
    painter.drawText(messageRect(), Qt::AlignLeading | Qt::AlignVCenter | Qt::TextSingleLine,
                     paintedText());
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
