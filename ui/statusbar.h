#pragma once

#include <QStatusBar>

#include "ui/dispatch.h"

namespace ui {

// A status line in simple mode: one text across the whole bar. A left-button
// press and release on the bar runs onClick; a double-click runs it once.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    QString simpleText() const { return currentMessage(); }
    void setSimpleText(const QString& text) { showMessage(text); }

    Event onClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

} // namespace ui
