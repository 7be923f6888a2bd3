#include "ui/application.h"

#include <QApplication>
#include <QEvent>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <utility>

#include "ui/fonts.h"
#include "utils/program.h"

namespace ui {

QString applicationId() {
    return QStringLiteral(VELMORIN_APP_ID);
}

QString builtInIconPath(int size) {
    return QStringLiteral(":/velmorin/icons/%1x%1/%2.png").arg(size).arg(applicationId());
}

QIcon builtInIcon() {
    // Largest first: the window system gets the sizes in this order, and
    // takes the first where it shows only one.
    QList<int> sizes{VELMORIN_ICON_SIZES};
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    QIcon icon;
    for (const int size : std::as_const(sizes)) {
        // With its size given, a file is only read when that size is drawn.
        icon.addFile(builtInIconPath(size), QSize(size, size));
    }
    return icon;
}

QIcon programIcon() {
    return QIcon::fromTheme(applicationId(), builtInIcon());
}

namespace {

// Sees the window's first paint go by, then, once that frame is done, gives
// the application its icon and goes away.
class FirstFrameWatch final : public QObject {
public:
    explicit FirstFrameWatch(QWidget& window)
        : QObject(&window) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued, so that this paint and the rest of the frame, with its
            // flush to the screen, come first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    QApplication::setWindowIcon(programIcon());
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void setIconAfterFirstFrame(QWidget& window) {
    new FirstFrameWatch(window);
}

void setUpApplication() {
    // The title names the program to the desktop and captions every error box.
    QApplication::setApplicationName(QString::fromUtf8(utils::kProgramName));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(applicationId());
    // The window's font is the program's: a line edit lays its text out in
    // the application's font before it takes its own, so any other font here
    // would be loaded at start for nothing.
    QApplication::setFont(windowFont());
}

} // namespace ui
