// Qt Test's waits (qWait, qWaitFor, the QTRY_ checks) sleep between rounds
// of events, and on the desktop the window system's events and the timers
// are there at the next round. In the browser they arrive only when the
// program hands the thread back to the browser: a sleep that keeps the
// thread (emscripten's own) lets no timer fire and no window activate. The
// window tests' sleeps therefore give the thread to the browser for their
// time, through asyncify, as the desktop's event loop goes on during them.
//
// Not while the program already waits in asyncify, below a modal box's or a
// menu's exec(): asyncify can hold one wait at a time, so a sleep from a
// timer that fired during that wait keeps the thread.
//
// Linked with --wrap=nanosleep, which std::this_thread::sleep_for calls.

#include <emscripten.h>

#include <cstdint>
#include <ctime>

// Whether asyncify holds no wait now (its runtime keeps the one it holds).
EM_JS(int, velmorin_can_suspend, (), { return Asyncify.currData ? 0 : 1; });

extern "C" int __real_nanosleep(const timespec* request, timespec* remaining);

extern "C" int __wrap_nanosleep(const timespec* request, timespec* remaining) {
    if (request == nullptr || velmorin_can_suspend() == 0) {
        return __real_nanosleep(request, remaining);
    }
    const std::int64_t ms =
        static_cast<std::int64_t>(request->tv_sec) * 1000 + request->tv_nsec / 1000000;
    emscripten_sleep(static_cast<unsigned>(ms));
    if (remaining != nullptr) {
        *remaining = timespec{};
    }
    return 0;
}
