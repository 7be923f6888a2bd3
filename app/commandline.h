#pragma once

#include <QString>
#include <optional>
#include <string>

namespace app {

// Answers the options a user can give on the command line: --help and
// --version print their text on standard output and end the program with
// status 0; an option or argument the program does not know prints an error
// and the usage on standard error and ends it with status 2. Returns that
// exit status, or nothing when the window is to start: no argument, or only
// Qt's own options (-platform, -style, ...). Qt takes its options out as
// an application object is made; one is made here for that alone, on
// commandLinePlatform() (display.h), so that the answers come where no
// window can open, and is gone when this returns. argv is left as it was;
// `program` is the program's file name, for the messages.
std::optional<int> answerCommandLine(const QString& program, int argc, char* argv[]);

// Prints the line saying why the window cannot open on standard error, after
// the program's file name; returns the exit status, 1.
int reportNoDisplay(const QString& program, const std::string& why);

} // namespace app
