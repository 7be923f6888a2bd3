#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <optional>
#include <string>

#include "app/commandline.h"
#include "calc/fpu.h"
#include "ui/application.h"
#include "ui/errorreporter.h"
#include "ui/form1.h"

int main(int argc, char* argv[]) {
    // Before anything computes: the system may start the thread rounding
    // extended steps short.
    calc::UseExtendedPrecision();
    const std::optional<std::string> noDisplay = app::chooseDisplay(argc, argv);
    // Nothing to answer and nowhere to open the window: said before the
    // toolkit starts and adds lines of its own.
    if (noDisplay && argc <= 1) {
        return app::reportNoDisplay(QString::fromLocal8Bit(argv[0]), *noDisplay);
    }
    QApplication app(argc, argv);
    // --help, --version or an option the program does not know: answered,
    // and no window.
    if (const auto status = app::answerCommandLine(QApplication::arguments())) {
        return *status;
    }
    if (noDisplay) {
        return app::reportNoDisplay(QApplication::arguments().constFirst(), *noDisplay);
    }
    ui::setUpApplication();

    ui::MessageBoxReporter reporter(ui::TForm1::kTitle);
    ui::TForm1 form(reporter);
    reporter.setParent(&form);

    // Centred where the window system lets a window place itself (X11,
    // Windows); on Wayland the compositor places it, and only the size counts.
    form.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form.size(),
                                         form.screen()->availableGeometry()));
    // Window managers that do not look the desktop entry up take the icon
    // from the window itself (_NET_WM_ICON on X11); it follows the first
    // frame instead of delaying it.
    ui::setIconAfterFirstFrame(form);
    form.show();
    return QApplication::exec();
}
