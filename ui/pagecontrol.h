#pragma once

#include <QPointer>
#include <QTabWidget>

#include "ui/dispatch.h"

namespace ui {

// One page of a PageControl. onEnter runs when the keyboard focus moves from
// outside the page onto the page or any control on it; moves between
// controls on the page do not run it.
class TabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet(QWidget* parent = nullptr)
        : QWidget(parent) {}

    // The control that takes the focus when the page is switched to while
    // the focus was on the page before.
    void setFirstControl(QWidget* control) { m_firstControl = control; }
    QWidget* firstControl() const { return m_firstControl; }

    Event onEnter;

private:
    QPointer<QWidget> m_firstControl;
};

// Pages with tabs. Switching pages while the focus is on a control of the
// old page moves the focus to the new page's first control; switching while
// the focus is on the tab strip leaves it there.
class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

private:
    void focusChanged(QWidget* now);
    void pageShown(int index);

    // The last widget of this window that had the focus: leaving and
    // re-activating the window (an error box, another program) is no move
    // of the focus inside it.
    QPointer<QWidget> m_lastFocus;
};

} // namespace ui
