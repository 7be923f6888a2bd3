#pragma once

namespace app {

// Lets the program's answers on the command line reach the console it was
// started from. On Windows a window program gets no console and, started
// from cmd.exe or PowerShell, no standard streams either: its --help and
// --version would print to nowhere. There the streams that are not
// connected are sent to the console of the process that started it; streams
// already connected (redirected to a file or a pipe) stay as they are, and
// with no console to join (started from Explorer) nothing changes. On other
// systems the streams are always the caller's, and nothing changes.
void useStartingConsole();

} // namespace app
