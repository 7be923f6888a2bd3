#pragma once

#include <optional>
#include <string>

namespace app {

// Why the window system cannot be reached without a platform named for Qt:
// on Windows it is always there and this gives nothing; elsewhere it gives
// a line for the user when neither DISPLAY nor WAYLAND_DISPLAY names a
// display (over ssh, on a build machine), where Qt's platform plugin would
// otherwise end the program with an abort.
std::optional<std::string> missingDisplay();

} // namespace app
