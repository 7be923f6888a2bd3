#include "app/display.h"

namespace app {

// Windows has its one window system in every session that can start a
// window program.
std::optional<std::string> missingDisplay() {
    return std::nullopt;
}

} // namespace app
