#include "app/display.h"

#include <QtGlobal>

namespace app {

std::optional<std::string> missingDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(name)) {
            return std::nullopt;
        }
    }
    return "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

} // namespace app
