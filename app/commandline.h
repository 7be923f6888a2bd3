#pragma once

#include <QStringList>
#include <optional>
#include <string>

namespace app {

// Answers the options a user can give on the command line, after the
// application object has taken out Qt's own (-platform, -style, ...):
// --help and --version print their text on standard output, end the program
// with status 0; an option or argument the program does not know prints an
// error and the usage on standard error and ends it with status 2. Returns
// that exit status, or nothing when the window is to start (no argument).
std::optional<int> answerCommandLine(const QStringList& arguments);

// Called before the application object exists. Qt aborts the program where
// none of its platform plugins can connect to a display (over ssh, on a
// build machine, on Wayland without Qt's Wayland plugin), yet --help,
// --version and the usage error need no window. Where no platform is chosen
// (by QT_QPA_PLATFORM or Qt's -platform option) and the window cannot open
// on the one Qt would choose (missingDisplay, which also reads Qt's
// -platformpluginpath), the toolkit's offscreen platform is chosen so that
// the command line is still answered, and the line telling the user why the
// window cannot open is returned.
std::optional<std::string> chooseDisplay(int argc, const char* const argv[]);

// Prints that line on standard error after the program's name, for a
// command line that asks for the window; returns the exit status, 1.
int reportNoDisplay(const QString& program, const std::string& why);

} // namespace app
