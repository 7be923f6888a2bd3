// velmorin_mapwatch: starts a program on the X display and reports how long
// after exec its top-level window was mapped, and its peak resident size.
//
//   velmorin_mapwatch [--close-after MS] [--timeout MS] [--any-window]
//                     PROGRAM [ARGUMENT...]
//
// It watches the root window for MapNotify (SubstructureNotify) before it
// forks, so the map cannot be missed; the clock is read in the child just
// before execvp and again when the MapNotify event arrives. The window is
// the first mapped top-level whose _NET_WM_PID is the child (or that has no
// _NET_WM_PID; with --any-window the first mapped top-level at all, for a
// program started through a wrapper such as heaptrack, whose process is not
// the child). After --close-after milliseconds (default 300, time for the
// first paint) it is closed the way a window manager's close button closes
// it, with a WM_DELETE_WINDOW client message, and the peak resident size
// comes from wait4's rusage once the program has ended.
//
// Prints one line: map_ms=... map_cpu_ms=... maxrss_kib=... cpu_ms=... exit_ms=...
// status=..., where map_cpu_ms is the processor time the program had used when
// its window was mapped and cpu_ms the whole run's (user and system).
// Exits 0 when the window was mapped and the program ended by itself with
// status 0, 1 otherwise.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

double nowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

[[noreturn]] void fail(const char* message) {
    std::fprintf(stderr, "velmorin_mapwatch: %s\n", message);
    std::exit(2);
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    if (!reply) {
        fail("cannot intern an atom");
    }
    return reply->atom;
}

// The _NET_WM_PID of a window, or -1 when it has none.
long windowPid(xcb_connection_t* c, xcb_window_t window, xcb_atom_t netWmPid) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
        return -1;
    }
    return static_cast<long>(*static_cast<std::uint32_t*>(xcb_get_property_value(reply.get())));
}

// The processor time the program's threads have had so far, from the
// scheduler's own account (nanoseconds, unlike the clock ticks of
// /proc/PID/stat): on a busy machine it shows the work apart from the wait.
double cpuSoFarMs(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) {
        return -1;
    }
    double total = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        const std::string path = tasks + "/" + entry->d_name + "/schedstat";
        if (std::FILE* f = std::fopen(path.c_str(), "r")) {
            unsigned long long ns = 0;
            if (std::fscanf(f, "%llu", &ns) == 1) {
                total += static_cast<double>(ns) / 1e6;
            }
            std::fclose(f);
        }
    }
    closedir(dir);
    return total;
}

struct Child {
    pid_t pid = -1;
    double execMs = 0; // the child's clock just before execvp
};

// Forks and execs the program. The child writes its clock reading into a
// close-on-exec pipe and then execs; end of file on the pipe means the exec
// succeeded, a second message carries errno when it failed.
Child start(char** argv) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        fail("pipe2 failed");
    }
    Child child;
    child.pid = fork();
    if (child.pid < 0) {
        fail("fork failed");
    }
    if (child.pid == 0) {
        close(fds[0]);
        // The program's own output would mix with the result line.
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            close(devNull);
        }
        const double t = nowMs();
        if (write(fds[1], &t, sizeof t) != sizeof t) {
            _exit(126);
        }
        execvp(argv[0], argv);
        const int error = errno;
        (void)!write(fds[1], &error, sizeof error);
        _exit(127);
    }
    close(fds[1]);
    if (read(fds[0], &child.execMs, sizeof child.execMs) != sizeof child.execMs) {
        fail("the child did not start");
    }
    int error = 0;
    if (read(fds[0], &error, sizeof error) == sizeof error) {
        std::fprintf(stderr, "velmorin_mapwatch: cannot run %s: %s\n", argv[0],
                     std::strerror(error));
        std::exit(2);
    }
    close(fds[0]);
    return child;
}

// Waits for the child to end, up to timeoutMs; kills it after that.
bool reap(pid_t pid, double timeoutMs, int& status, rusage& usage) {
    const double deadline = nowMs() + timeoutMs;
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            return true;
        }
        if (done < 0 && errno != EINTR) {
            fail("wait4 failed");
        }
        if (nowMs() > deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            return false;
        }
        usleep(2000);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    double closeAfterMs = 300;
    double timeoutMs = 20000;
    bool anyWindow = false;
    int arg = 1;
    for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; ++arg) {
        const bool hasValue = arg + 1 < argc;
        if (std::strcmp(argv[arg], "--any-window") == 0) {
            anyWindow = true;
        } else if (hasValue && std::strcmp(argv[arg], "--close-after") == 0) {
            closeAfterMs = std::atof(argv[++arg]);
        } else if (hasValue && std::strcmp(argv[arg], "--timeout") == 0) {
            timeoutMs = std::atof(argv[++arg]);
        } else {
            break;
        }
    }
    if (arg >= argc) {
        std::fprintf(stderr,
                     "usage: velmorin_mapwatch [--close-after MS] [--timeout MS] [--any-window] "
                     "PROGRAM [ARG...]\n");
        return 2;
    }

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        fail("cannot open the display (is DISPLAY set?)");
    }
    // The program must not inherit the connection.
    fcntl(xcb_get_file_descriptor(c), F_SETFD, FD_CLOEXEC);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");
    const xcb_atom_t wmProtocols = atom(c, "WM_PROTOCOLS");
    const xcb_atom_t wmDeleteWindow = atom(c, "WM_DELETE_WINDOW");

    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked and waited for: the selection is in force before the fork.
    if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(
                c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask)),
            &std::free);
        error) {
        fail("cannot watch the root window");
    }

    const Child child = start(argv + arg);
    const double deadline = child.execMs + timeoutMs;
    xcb_window_t window = XCB_NONE;
    double mappedMs = 0;
    double cpuToMapMs = -1;
    bool ended = false;
    int status = 0;
    rusage usage{};
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (window == XCB_NONE && !ended) {
        // Blocks until the server sends something (or a short while, to
        // notice a program that ends without mapping a window).
        while (xcb_generic_event_t* raw = xcb_poll_for_event(c)) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(raw, &std::free);
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) {
                continue;
            }
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(raw);
            const double at = nowMs();
            if (map->event != root || map->override_redirect) {
                continue;
            }
            const double cpu = cpuSoFarMs(child.pid);
            const long pid = windowPid(c, map->window, netWmPid);
            if (anyWindow || pid == child.pid || pid == -1) {
                window = map->window;
                mappedMs = at;
                cpuToMapMs = cpu;
                break;
            }
        }
        if (window != XCB_NONE) {
            break;
        }
        if (xcb_connection_has_error(c)) {
            fail("the display connection broke");
        }
        if (wait4(child.pid, &status, WNOHANG, &usage) == child.pid) {
            ended = true;
            break;
        }
        if (nowMs() > deadline) {
            break;
        }
        poll(&pfd, 1, 50);
    }

    if (window == XCB_NONE) {
        if (!ended) {
            reap(child.pid, 0, status, usage);
        }
        std::printf("map_ms=nan maxrss_kib=%ld status=%d\n", usage.ru_maxrss, status);
        std::fprintf(stderr, "velmorin_mapwatch: no window was mapped\n");
        return 1;
    }

    // The user looks at the window, then clicks its close box.
    usleep(static_cast<useconds_t>(closeAfterMs * 1000));
    xcb_client_message_event_t close{};
    close.response_type = XCB_CLIENT_MESSAGE;
    close.format = 32;
    close.window = window;
    close.type = wmProtocols;
    close.data.data32[0] = wmDeleteWindow;
    close.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&close));
    xcb_flush(c);
    const double closedMs = nowMs();

    const bool exited = reap(child.pid, timeoutMs, status, usage);
    const double exitMs = nowMs() - closedMs;
    const double cpuMs = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    std::printf("map_ms=%.3f map_cpu_ms=%.3f maxrss_kib=%ld cpu_ms=%.1f exit_ms=%.1f status=%d\n",
                mappedMs - child.execMs, cpuToMapMs, usage.ru_maxrss, cpuMs, exitMs,
                WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    xcb_disconnect(c);
    if (!exited) {
        std::fprintf(stderr, "velmorin_mapwatch: the program did not end after the close\n");
    }
    return exited && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
