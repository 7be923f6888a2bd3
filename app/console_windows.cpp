#include "app/console.h"

#include <windows.h>

#include <cstdio>

namespace app {

namespace {

bool isConnected(DWORD stream) {
    const HANDLE handle = GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

} // namespace

void useStartingConsole() {
    const bool output = isConnected(STD_OUTPUT_HANDLE);
    const bool error = isConnected(STD_ERROR_HANDLE);
    if (output && error) {
        return;
    }
    // Joining the console only when there is something to print: a window
    // program that stayed attached would receive the console's Ctrl+C.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    // The C streams were set up at start without a handle; they are opened
    // again on the console's output. Should that fail, the stream stays
    // unconnected and the answer is lost, as it was before.
    if (!output && std::freopen("CONOUT$", "w", stdout) == nullptr) {
        return;
    }
    if (!error) {
        std::freopen("CONOUT$", "w", stderr);
    }
}

} // namespace app
