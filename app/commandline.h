#pragma once

#include <QStringList>
#include <optional>

namespace app {

// Answers the options a user can give on the command line, after the
// application object has taken out Qt's own (-platform, -style, ...):
// --help and --version print their text on standard output, end the program
// with status 0; an option or argument the program does not know prints an
// error and the usage on standard error and ends it with status 2. Returns
// that exit status, or nothing when the window is to start (no argument).
std::optional<int> answerCommandLine(const QStringList& arguments);

// Called before the application object exists. --help and --version answer
// on the terminal and need no window, yet Qt's platform plugin fails to
// start where there is no display to connect to (over ssh, on a build
// machine): for them, and only where no display and no platform is named,
// the toolkit's offscreen platform is chosen. Qt's -platform option still
// takes precedence.
void chooseDisplayForAnswers(int argc, const char* const argv[]);

} // namespace app
