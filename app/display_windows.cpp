#include "app/display.h"

namespace app {

// Windows has its one window system, and Qt's plugin for it comes with the
// program, in every session that can start a window program.
std::optional<std::string> missingDisplay(const DisplayOptions& /*options*/) {
    return std::nullopt;
}

} // namespace app
