#include "app/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <string>
#include <string_view>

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

} // namespace

std::optional<int> answerCommandLine(const QStringList& arguments) {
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

    const QString program = QFileInfo(arguments.constFirst()).fileName();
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

std::optional<std::string> chooseDisplay(int argc, const char* const argv[]) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return std::nullopt;
    }
    // Qt's options that bear on the display, each followed by its value.
    DisplayOptions options;
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view option = argv[i];
        // Qt takes its options with one dash or two.
        if (option.starts_with("--")) {
            option.remove_prefix(1);
        }
        if (option == "-platform") {
            return std::nullopt;
        }
        if (option == "-platformpluginpath") {
            options.platformPluginPath = argv[++i];
        }
    }
    std::optional<std::string> why = missingDisplay(options);
    if (why) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    return why;
}

int reportNoDisplay(const QString& program, const std::string& why) {
    print(stderr, QFileInfo(program).fileName() + QStringLiteral(": ") +
                      QString::fromStdString(why) + u'\n');
    return 1;
}

} // namespace app
