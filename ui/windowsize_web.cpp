// The browser: every top-level window opens at its own size, as on the
// desktop. Qt's browser platform fills the page with each window that
// show() opens (it shows them full screen), so the fixed-size window would
// sit in a corner of a page-sized one, and a window laid out by its size hint
// would be stretched to the page. The window keeps its frame, and with it its
// title and close box.
//
// Built into each program that links the window's library (an interface
// source of velmorin_ui), so that its start-up function runs before any
// window is made, in the tests' programs too.

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

class WindowAtItsSize final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // show() sets the full-screen state on the hidden window, then
        // shows it: the state is taken back before the platform window is
        // made. A window that is already shown keeps what it is given.
        if (event->type() == QEvent::WindowStateChange && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && !widget->isVisible() &&
                widget->windowState().testFlag(Qt::WindowFullScreen)) {
                // The size it had before, which it would have kept: the
                // platform window was made before show() sized the widget,
                // and goes back to that first size (Qt's 640 x 480 default).
                const QSize size = widget->normalGeometry().size();
                widget->setWindowState(widget->windowState() & ~Qt::WindowFullScreen);
                if (size.isValid()) {
                    widget->resize(size);
                }
            }
        }
        return false;
    }
};

void keepWindowsAtTheirSize() {
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        application->installEventFilter(new WindowAtItsSize(application));
    }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(keepWindowsAtTheirSize)
