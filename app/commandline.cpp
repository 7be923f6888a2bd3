#include "app/commandline.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <cstdio>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/display.h"
#include "utils/program.h"
#include "utils/version.h"

namespace app {

namespace {

// GNU's status for a command line the program cannot use.
constexpr int kUsageError = 2;

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The version of the running executable, read from its own version resource
// by the same reader as the status line, so that the two cannot disagree.
QString versionText() {
    std::string version;
    utils::VersionString(version);
    return QString::fromUtf8(utils::kProgramName) + u' ' + QString::fromStdString(version) + u'\n';
}

// The arguments as they are left after Qt has taken out its own.
std::optional<int> answer(const QString& program, const QStringList& arguments) {
    if (arguments.size() <= 1) {
        return std::nullopt;
    }
    // Every argument left after Qt's own leads to an answer or an error.
    useStartingConsole();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Spindle speeds and feed rates for the milling machine and the lathe.\n"
                       "Without an option it opens its window; Qt's options, such as\n"
                       "-platform and -style, are taken too."));
    // Own options rather than addHelpOption() and addVersionOption(): the
    // version comes from the version resource, not from a second copy of it,
    // and every answer is printed here, with the exit status returned to
    // main, rather than by the parser's own exit.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the program's version and exit."));
    parser.addOption(help);
    parser.addOption(version);

    QString error;
    if (!parser.parse(arguments)) {
        error = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        error = QStringLiteral("Unexpected argument '%1'.")
                    .arg(parser.positionalArguments().constFirst());
    }
    if (!error.isEmpty()) {
        print(stderr, program + QStringLiteral(": ") + error + u'\n' + parser.helpText());
        return kUsageError;
    }
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        print(stdout, versionText());
        return 0;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> answerCommandLine(const QString& program, int argc, char* argv[]) {
    if (argc <= 1) {
        return std::nullopt;
    }
    // Qt takes its options out of the copy, which it may keep using while
    // the application object lives; argv stays whole for the window's. The
    // platform goes first, so that one the user names with -platform, later
    // on the line, is Qt's to try here too.
    std::vector<char*> arguments(argv, argv + argc + 1);
    std::string option = "-platform";
    const char* const platformName = commandLinePlatform();
    std::string platform = platformName != nullptr ? platformName : "";
    if (!platform.empty()) {
        arguments.insert(arguments.begin() + 1, {option.data(), platform.data()});
    }
    int count = static_cast<int>(arguments.size()) - 1;
    PlatformStartWatch watch(program.toStdString(), false);
    const QApplication application(count, arguments.data());
    watch.platformStarted();
    return answer(program, QApplication::arguments());
}

int reportNoDisplay(const QString& program, const std::string& why) {
    print(stderr, program + QStringLiteral(": ") + QString::fromStdString(why) + u'\n');
    return 1;
}

} // namespace app
