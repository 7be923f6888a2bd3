// The browser: every top-level window opens as it does on the desktop, at
// its own size and with the keyboard focus where the window put it.
//
// Qt's browser platform shows every window that show() opens full screen,
// so the fixed-size window would sit in a corner of a page-sized one, and a
// window laid out by its size hint would be stretched to the page. The
// window keeps its frame, and with it its title and close box.
//
// The platform also activates a window as soon as it is made, while it is
// still hidden: none of its controls can take the focus then, so Qt gives
// it to the first one in the tab order, and the control the window chose
// (the page tabs, for the main window) never gets it. The window is
// activated once it is shown instead.
//
// Built into each program that links the window's library (an interface
// source of velmorin_ui), so that its start-up function runs before any
// window is made, in the tests' programs too.

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// Set on a window whose activation this filter moved to its showing.
constexpr char kActivateWhenShown[] = "velmorinActivateWhenShown";

class DesktopWindows final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow() || widget->windowType() == Qt::Popup ||
            widget->windowType() == Qt::ToolTip) {
            return false;
        }
        switch (event->type()) {
        case QEvent::Polish:
            // Before the platform window is made: made without activating.
            if (!widget->testAttribute(Qt::WA_WState_Created) &&
                !widget->testAttribute(Qt::WA_ShowWithoutActivating)) {
                widget->setAttribute(Qt::WA_ShowWithoutActivating);
                widget->setProperty(kActivateWhenShown, true);
            }
            break;
        case QEvent::WindowStateChange:
            // show() sets the full-screen state on the hidden window, then
            // shows it: the state is taken back before it is shown. A window
            // that is already shown keeps what it is given.
            if (!widget->isVisible() && widget->windowState().testFlag(Qt::WindowFullScreen)) {
                // The size it had before, which it would have kept: the
                // platform window was made before show() sized the widget,
                // and goes back to that first size (Qt's 640 x 480 default).
                const QSize size = widget->normalGeometry().size();
                widget->setWindowState(widget->windowState() & ~Qt::WindowFullScreen);
                if (size.isValid()) {
                    widget->resize(size);
                }
            }
            break;
        case QEvent::Show:
            if (widget->property(kActivateWhenShown).toBool()) {
                widget->setProperty(kActivateWhenShown, QVariant());
                widget->setAttribute(Qt::WA_ShowWithoutActivating, false);
                widget->activateWindow();
            }
            break;
        default:
            break;
        }
        return false;
    }
};

void openWindowsAsOnTheDesktop() {
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        application->installEventFilter(new DesktopWindows(application));
    }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(openWindowsAsOnTheDesktop)
