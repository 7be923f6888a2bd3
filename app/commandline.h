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

// Called before the application object exists. Qt's platform plugin
// aborts the program where it finds no display to connect to (over ssh, on
// a build machine), yet --help, --version and the usage error need no
// window. Where no display is named and no platform is chosen (by
// QT_QPA_PLATFORM or Qt's -platform option), the toolkit's offscreen
// platform is chosen so that the command line is still answered, and the
// line telling the user why the window cannot open is returned.
std::optional<std::string> chooseDisplay(int argc, const char* const argv[]);

// Prints that line on standard error after the program's name, for a
// command line that asks for the window; returns the exit status, 1.
int reportNoDisplay(const QString& program, const std::string& why);

} // namespace app
