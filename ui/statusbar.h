#pragma once

#include <QStatusBar>

#include "ui/dispatch.h"

namespace ui {

// A status line in simple mode: one text across the whole bar. A left-button
// press and release on the bar runs onClick; a double-click runs it once.
// The text may grow without end (every click on the line lengthens it), so
// a paint lays out only its start, as far as the bar shows it.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    QString simpleText() const { return currentMessage(); }
    void setSimpleText(const QString& text) { showMessage(text); }

    // The start of the text that a paint lays out: all of it that reaches
    // into the bar, and no more than twice that length.
    QString paintedText() const;

    Event onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRect messageRect() const;

    bool m_pressed = false;
};

} // namespace ui
