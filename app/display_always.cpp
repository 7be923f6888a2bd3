#include "app/display.h"

// The systems where the window can always open: Windows, with its one
// window system and Qt's plugin for it shipped with the program, and the
// browser, where the page is the screen and the one platform is built into
// the module.

namespace app {

std::optional<std::string> missingDisplay(int /*argc*/, const char* const /*argv*/[]) {
    return std::nullopt;
}

// Qt's own choice: the only platform there is. (The browser's page passes no
// arguments, so the command line is never answered there.)
const char* commandLinePlatform() {
    return nullptr;
}

// Both draw with no OpenGL integration of Qt's to leave out.
bool askForNoBufferIntegration() {
    return false;
}

// Nothing to watch: on Windows, where Qt's plugin is missing, its own box
// says so, as Windows programs do, and reinstalling mends it; in the browser
// the plugin cannot be missing.
struct PlatformStartWatch::State {};

PlatformStartWatch::PlatformStartWatch(std::string /*program*/, bool /*noBufferIntegration*/) {}
PlatformStartWatch::~PlatformStartWatch() = default;
void PlatformStartWatch::platformStarted() {}

} // namespace app
