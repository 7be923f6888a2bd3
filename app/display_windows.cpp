#include "app/display.h"

namespace app {

// Windows has its one window system, and Qt's plugin for it comes with the
// program, in every session that can start a window program.
std::optional<std::string> missingDisplay(int /*argc*/, const char* const /*argv*/[]) {
    return std::nullopt;
}

// The program ships Windows' platform plugin only; Qt chooses it.
const char* commandLinePlatform() {
    return nullptr;
}

// Windows' platform draws with no OpenGL of its own.
bool askForNoBufferIntegration() {
    return false;
}

// Nothing to watch: where Qt's plugin is missing, its own box says so, as
// Windows programs do, and reinstalling mends it.
struct PlatformStartWatch::State {};

PlatformStartWatch::PlatformStartWatch(std::string /*program*/, bool /*noBufferIntegration*/) {}

PlatformStartWatch::~PlatformStartWatch() = default;

void PlatformStartWatch::platformStarted() {}

} // namespace app
