#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QStyle>
#include <optional>
#include <string>

#include "app/commandline.h"
#include "app/display.h"
#include "calc/fpu.h"
#include "ui/application.h"
#include "ui/errorreporter.h"
#include "ui/form1.h"

int main(int argc, char* argv[]) {
    // Before anything computes: the system may start the thread rounding
    // extended steps short.
    calc::UseExtendedPrecision();
    const QString program = QFileInfo(QFile::decodeName(argv[0])).fileName();
    // --help, --version or an option the program does not know: answered,
    // and no window, wherever the program runs.
    if (const auto status = app::answerCommandLine(program, argc, argv)) {
        return *status;
    }
    // Nowhere to open the window: said before the toolkit starts and adds
    // lines of its own.
    if (const auto why = app::missingDisplay(argc, argv)) {
        return app::reportNoDisplay(program, *why);
    }
    // A display is named: Qt tries it, and a failure ends in one line.
    app::PlatformStartWatch watch(program.toStdString(), app::askForNoBufferIntegration());
    QApplication app(argc, argv);
    watch.platformStarted();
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
