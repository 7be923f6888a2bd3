#include "ui/pagecontrol.h"

#include <QApplication>

namespace ui {

namespace {

bool isOnPage(const QWidget* page, const QWidget* widget) {
    return widget && (widget == page || page->isAncestorOf(widget));
}

} // namespace

PageControl::PageControl(QWidget* parent)
    : QTabWidget(parent) {
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusChanged(now); });
    connect(this, &QTabWidget::currentChanged, this, &PageControl::pageShown);
}

void PageControl::focusChanged(QWidget* now) {
    if (!now || now->window() != window()) {
        return;
    }
    const QPointer<QWidget> before = m_lastFocus;
    m_lastFocus = now;
    for (int i = 0; i < count(); ++i) {
        auto* page = qobject_cast<TabSheet*>(widget(i));
        if (page && isOnPage(page, now) && !isOnPage(page, before)) {
            page->onEnter.fromUser();
        }
    }
}

void PageControl::pageShown(int index) {
    // Qt has already moved the focus onto the new page if it was on the old
    // one (the page's enter event has run); it goes on to the first control.
    auto* page = qobject_cast<TabSheet*>(widget(index));
    if (page && isOnPage(page, QApplication::focusWidget()) && page->firstControl()) {
        page->firstControl()->setFocus(Qt::TabFocusReason);
    }
}

} // namespace ui
