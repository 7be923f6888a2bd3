#include "ui/application.h"

#include <QApplication>
#include <QSize>

#include "ui/form1.h"
#include "ui/layout.h"

namespace ui {

QString applicationId() {
    return QStringLiteral(VELMORIN_APP_ID);
}

QIcon builtInIcon() {
    QIcon icon;
    // The sizes are given so that each picture is read only when a size is
    // asked for, not at start.
    for (const int size : {VELMORIN_ICON_SIZES}) {
        const QString path =
            QStringLiteral(":/velmorin/icons/%1x%1/%2.png").arg(size).arg(applicationId());
        icon.addFile(path, QSize(size, size));
    }
    return icon;
}

QIcon programIcon() {
    return QIcon::fromTheme(applicationId(), builtInIcon());
}

void setUpApplication() {
    // The title names the program to the desktop and captions every error box.
    QApplication::setApplicationName(TForm1::kTitle);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(applicationId());
    // The window's font is the program's: a line edit lays its text out in
    // the application's font before it takes its own, so any other font here
    // would be loaded at start for nothing.
    QApplication::setFont(windowFont());
    // Window managers that do not look the desktop entry up take the icon
    // from the window itself (_NET_WM_ICON on X11).
    QApplication::setWindowIcon(programIcon());
}

} // namespace ui
