#pragma once

#include <optional>
#include <string>

namespace app {

// What Qt's own options on the command line add to the search for a
// display: the folder of -platformpluginpath, empty where not given.
struct DisplayOptions {
    std::string platformPluginPath;
};

// Why the window cannot open on the platform Qt would choose by itself
// (none is named by QT_QPA_PLATFORM or -platform): a line for the user, or
// nothing where it can. On Windows the window system is always there.
// Elsewhere the line says which is missing: a display at all (neither
// DISPLAY nor WAYLAND_DISPLAY is set: over ssh, on a build machine), the
// compositor WAYLAND_DISPLAY names, or Qt's platform plugin for the display
// that is named (Wayland's comes in its own package). Qt's platform plugin
// would otherwise end the program with an abort.
std::optional<std::string> missingDisplay(const DisplayOptions& options);

} // namespace app
