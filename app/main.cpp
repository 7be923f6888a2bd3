#include <QApplication>
#include <QScreen>
#include <QStyle>

#include "ui/errorreporter.h"
#include "ui/form1.h"
#include "ui/layout.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The title names the program to the desktop and captions every error box.
    QApplication::setApplicationName(ui::TForm1::kTitle);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.velmorin.Velmorin"));
    // The window's font is the program's: a line edit lays its text out in
    // the application's font before it takes its own, so any other font here
    // would be loaded at start for nothing.
    QApplication::setFont(ui::windowFont());

    ui::MessageBoxReporter reporter(ui::TForm1::kTitle);
    ui::TForm1 form(reporter);
    reporter.setParent(&form);

    form.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form.size(),
                                         form.screen()->availableGeometry()));
    form.show();
    return QApplication::exec();
}
