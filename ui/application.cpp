#include "ui/application.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "ui/form1.h"
#include "ui/layout.h"
#include "ui/windowicon.h"

namespace ui {

QString applicationId() {
    return QStringLiteral(VELMORIN_APP_ID);
}

QString builtInIconPath(int size) {
    return QStringLiteral(":/velmorin/icons/%1x%1/%2.png").arg(size).arg(applicationId());
}

QIcon builtInIcon() {
    QIcon icon;
    for (const int size : {VELMORIN_ICON_SIZES}) {
        // Named, the format takes the reader straight to its PNG decoder;
        // unnamed, the reader would load every image plugin to ask each
        // whether it reads the file.
        icon.addPixmap(QPixmap::fromImage(QImage(builtInIconPath(size), "PNG")));
    }
    return icon;
}

namespace {

// Where in each theme search path's themes the program's icon is looked
// for: the current theme, its fallback and hicolor, in that order.
QStringList themeFolders() {
    QStringList themes{QIcon::themeName(), QIcon::fallbackThemeName(), QStringLiteral("hicolor")};
    themes.removeAll(QString());
    themes.removeDuplicates();
    QStringList folders;
    for (const QString& theme : std::as_const(themes)) {
        for (const QString& base : QIcon::themeSearchPaths()) {
            folders << base + u'/' + theme + u'/';
        }
    }
    return folders;
}

QString firstExisting(const QString& file) {
    for (const QString& folder : themeFolders()) {
        if (QFileInfo::exists(folder + file)) {
            return folder + file;
        }
    }
    return {};
}

} // namespace

QString themeIconFile(int size) {
    return firstExisting(QStringLiteral("%1x%1/apps/%2.png").arg(size).arg(applicationId()));
}

bool iconInstalledInTheme() {
    if (!firstExisting(QStringLiteral("scalable/apps/%1.svg").arg(applicationId())).isEmpty()) {
        return true;
    }
    const QList<int> sizes{VELMORIN_ICON_SIZES};
    return std::any_of(sizes.begin(), sizes.end(),
                       [](int size) { return !themeIconFile(size).isEmpty(); });
}

QIcon programIcon() {
    // Asking the theme costs about a megabyte for good: Qt reads the whole
    // index of each theme it searches (hicolor's lists some 650 folders) and
    // keeps it. So it is asked only where the icon is installed in one.
    if (iconInstalledInTheme()) {
        const QIcon themed = QIcon::fromTheme(applicationId());
        if (!themed.isNull() && !themed.availableSizes().isEmpty()) {
            return themed;
        }
    }
    // The built-in pictures are decoded only where the theme has no icon.
    return builtInIcon();
}

namespace {

// Sees the window's first paint go by, then, once that frame is done, puts
// the icon on the window and goes away.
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
                [this, window = static_cast<QWidget*>(watched)] {
                    putProgramIcon(*window);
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
    QApplication::setApplicationName(TForm1::kTitle);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(applicationId());
    // The window's font is the program's: a line edit lays its text out in
    // the application's font before it takes its own, so any other font here
    // would be loaded at start for nothing.
    QApplication::setFont(windowFont());
}

} // namespace ui
