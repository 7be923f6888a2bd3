#include "app/console.h"

namespace app {

// The streams are those of the caller, connected by the system.
void useStartingConsole() {}

} // namespace app
