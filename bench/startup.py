#!/usr/bin/env python3
"""Start-up of Velmorin against a bare Qt 6 Widgets window with the same icon.

Runs Velmorin and the bare Qt program by turns (A B A B ...), times each from
exec until its window appears, reads the program's peak resident size, and
prints the medians of both and their ratios. The bare window carries the
program's icon too, set the ordinary way before it is shown: the floor is
Qt's own cost of the same window with the same icon. On each platform the
program ships for:

  xcb      (default) on a private Xvfb, through velmorin_mapwatch, which
           times each program from exec until the X server reports its
           top-level window mapped, closes the window as a window manager's
           close box does and reads the peak resident size from wait4.
  wayland  on a private headless compositor (pixman renderer, its own
           runtime folder), from exec until the compositor receives the
           window's first frame. weston (--compositor weston, the default)
           leaves the window's frame to the program; its first frame is the
           first wl_surface.commit of the toplevel's surface with a buffer
           attached, read from weston's own protocol log (its "proto" scope)
           the moment weston writes it. sway (--compositor sway) draws the
           frames itself; its first frame is sway's "new" window event, which
           sway sends when that commit maps the window, read from its IPC
           the moment it comes. The program is ended with SIGTERM
           after the same time on screen; the peak resident size comes from
           wait4 all the same. Beside Velmorin and the bare window as Qt starts
           it, the bare window started lean (no OpenGL client-buffer
           integration, as Velmorin asks for) and Velmorin on a private Xvfb
           run by turns too, for the cost of Wayland itself.
  wine     the Windows build (--build names the cross build folder, default
           build-bench-windows) under Wine, in that build's Wine prefix with
           one Wine server kept up for the whole run, on a private Xvfb:
           through the native velmorin_mapwatch (--mapwatch, default
           build-bench's) until Wine maps the program's window, which is then
           closed as on X11. The programs start through the build's
           wine-run.sh, with Qt's Windows platform plugin.

    bench/startup.py [--platform xcb|wayland|wine] [--compositor weston|sway] [--build DIR]
                     [--program PATH]... [--runs N] [--warmup N]

--build is the build folder (default: build-bench beside this script's
folder); --program replaces the built Velmorin, for an installed one, and
may be given more than once to compare builds in the same run.
Needs Debian's xvfb (all), weston or sway and qt6-wayland (wayland), wine64
(wine). Only the Python standard library is used.
"""

import argparse
import collections
import json
import os
import re
import select
import shutil
import signal
import socket as socketlib
import statistics
import struct
import subprocess
import sys
import tempfile
import time

GOAL = 1.05
# Velmorin on Wayland against Velmorin on X11 in the same run.
WAYLAND_GOALS = {"map": 1.2, "rss": 1.1}
COMPOSITORS = ("weston", "sway")
# sway's IPC, i3's protocol: the magic string, then the length and the type
# of the message; the type of an event has the high bit set.
IPC_MAGIC = b"i3-ipc"
IPC_SUBSCRIBE = 2
IPC_EVENT = 0x80000000
PLATFORMS = ("xcb", "wayland", "wine")
WINESERVER = "/usr/lib/wine/wineserver"


def parse_args():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--platform", choices=PLATFORMS, default="xcb",
                        help="where the windows open (default: xcb)")
    parser.add_argument("--compositor", choices=COMPOSITORS, default="weston",
                        help="the Wayland compositor (default: weston)")
    parser.add_argument("--build", help="build folder holding app/velmorin and bench/ "
                        "(default: build-bench, for wine build-bench-windows)")
    parser.add_argument("--program", action="append",
                        help="Velmorin to measure (default: the build's); repeatable")
    parser.add_argument("--bare", help="bare Qt program (default: the build's)")
    parser.add_argument("--mapwatch", help="velmorin_mapwatch (default: the build's; "
                        "for wine, build-bench's)")
    parser.add_argument("--runs", type=int, default=20, help="measured runs of each (>= 20)")
    parser.add_argument("--warmup", type=int, default=3, help="unmeasured runs of each first")
    parser.add_argument("--close-after", type=float, default=300,
                        help="milliseconds the window stays open before it is closed")
    args = parser.parse_args()
    wine = args.platform == "wine"
    args.build = os.path.abspath(
        args.build or os.path.join(root, "build-bench-windows" if wine else "build-bench"))
    exe = ".exe" if wine else ""
    args.program = args.program or [os.path.join(args.build, "app", "velmorin" + exe)]
    args.bare = args.bare or os.path.join(args.build, "bench", "velmorin_bare_qt" + exe)
    # The map watcher is a program of this machine, also for the Windows build.
    native_build = os.path.join(root, "build-bench") if wine else args.build
    args.mapwatch = args.mapwatch or os.path.join(native_build, "bench", "velmorin_mapwatch")
    needed = [*args.program, args.bare, args.mapwatch]
    for path in needed:
        if not os.access(path, os.R_OK if path.endswith(".exe") else os.X_OK):
            sys.exit(f"startup.py: {path} is missing; build first "
                     f"({'make bench-windows' if wine else 'make bench'})")
    if args.platform == "wayland":
        if shutil.which(args.compositor) is None:
            sys.exit(f"startup.py: {args.compositor} is missing "
                     f"(Debian packages {args.compositor} and qt6-wayland)")
    if shutil.which("Xvfb") is None:
        sys.exit("startup.py: Xvfb is missing (Debian package xvfb)")
    if wine:
        args.wine_run = os.path.join(args.build, "wine-run.sh")
        if not os.access(args.wine_run, os.X_OK) or not os.access(WINESERVER, os.X_OK):
            sys.exit(f"startup.py: {args.wine_run} or {WINESERVER} is missing "
                     "(Debian package wine64, then configure the Windows build again)")
    return args


def start_xvfb():
    """A private X server; its display number comes back through -displayfd."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        display = pipe.readline().strip()
    if not display:
        server.kill()
        sys.exit("startup.py: Xvfb did not start")
    return server, ":" + display


def environment(display, runtime_dir, platform="xcb"):
    """Only the display is named, as on a desktop: Qt chooses its platform
    from it, and Velmorin's own check that the window can open, which a
    platform named in QT_QPA_PLATFORM skips, runs in the measured start."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("QT_") and k not in ("WAYLAND_DISPLAY", "DISPLAY")}
    env["XDG_RUNTIME_DIR"] = runtime_dir
    if platform == "wayland":
        env["WAYLAND_DISPLAY"] = display
        # Qt 6.4's text input crashes on a compositor without a seat.
        env["QT_IM_MODULE"] = "none"
    else:
        env["DISPLAY"] = display
    return env


def run_once(args, program, env, log, platform=None):
    """One run through velmorin_mapwatch (X11, and Wine on X11)."""
    command = [args.mapwatch, "--close-after", str(args.close_after)]
    if (platform or args.platform) == "wine":
        # wine-run.sh execs Wine, which runs the .exe in that same process:
        # its window's _NET_WM_PID is the watcher's child.
        command.append(args.wine_run)
    result = subprocess.run(
        [*command, program],
        env=env, stdout=subprocess.PIPE, stderr=log, text=True, check=False)
    fields = dict(item.split("=", 1) for item in result.stdout.split())
    if result.returncode != 0 or fields.get("map_ms", "nan") == "nan":
        sys.exit(f"startup.py: {program} failed: {result.stdout.strip()} (see {log.name})")
    return {
        "map": float(fields["map_ms"]),
        "rss": int(fields["maxrss_kib"]) / 1024.0,
        "cpu": float(fields["map_cpu_ms"]),
    }


# --- Wayland ---------------------------------------------------------------

# One request or event of weston's protocol log: weston 10 writes
#   [2026-12-17 16:47:25.351][proto] client 0x5640df3d0060 rq wl_surface@7.commit()
# and later releases add " (PID 1234)" after the client.
PROTO_LINE = re.compile(r"\bclient (\S+)(?: \(PID (-?\d+)\))? (rq|ev) "
                        r"(\w+)@(\d+)\.(\w+)\((.*)\)\s*$")
NEW_XDG_SURFACE = re.compile(r"new id xdg_surface@(\d+), wl_surface@(\d+)")


class Compositor:
    """A private headless compositor (pixman renderer) that tells, as it
    happens, of the programs' windows; read() waits for its news."""

    name = "compositor"

    def drain(self):
        """Reads what has come so far."""
        while self.read(0)[1]:
            pass

    def read_for(self, seconds):
        """Reads (and drops) the news for a while, so that the compositor never waits on us."""
        deadline = time.monotonic() + seconds
        while (left := deadline - time.monotonic()) > 0:
            self.read(left)

    def where(self):
        return f"{version([self.name, '--version'])}, headless, pixman renderer"

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Weston(Compositor):
    """A private headless weston whose log, protocol included, is read as it is written."""

    name = "weston"
    SOCKET = "wayland-velmorin-bench"

    def __init__(self, runtime_dir):
        self.socket = self.SOCKET
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "DISPLAY")}
        env["XDG_RUNTIME_DIR"] = runtime_dir
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--no-config",
             f"--socket={self.socket}", "--idle-time=0", "--logger-scopes=log,proto"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE)
        self.fd = self.process.stderr.fileno()
        os.set_blocking(self.fd, False)
        self.partial = b""
        self.messages = collections.deque(maxlen=20)  # its last lines other than protocol
        socket_path = os.path.join(runtime_dir, self.socket)
        deadline = time.monotonic() + 10
        while not os.path.exists(socket_path):
            if time.monotonic() > deadline:
                self.fail("weston did not open its socket")
            self.read(0.05)
        # Time for weston's shell and its helper clients to start before the first program.
        self.read_for(0.5)

    def fail(self, why):
        self.stop()
        sys.exit(f"startup.py: {why}; weston said:\n" + "\n".join(self.messages))

    def read(self, timeout):
        """Waits up to timeout seconds for weston's output; returns the clock
        (monotonic nanoseconds) when it came and its complete lines."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        now = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
        if not ready:
            return now, []
        try:
            data = os.read(self.fd, 1 << 16)
        except BlockingIOError:
            return now, []
        if not data:
            self.process.wait()
            self.fail(f"weston ended (status {self.process.returncode})")
        *lines, self.partial = (self.partial + data).split(b"\n")
        lines = [line.decode(errors="replace") for line in lines]
        self.messages.extend(line for line in lines if "[proto]" not in line)
        return now, lines

    def first_frame(self, pid):
        return FirstFrame(pid)


class Sway(Compositor):
    """A private headless sway (wlroots' headless backend, pixman renderer)
    whose window events are read from its IPC as they come.
    Every window floats, as on a stacking desktop. sway refuses to run as
    root: root runs it as nobody, who owns its runtime folder (as
    scripts/lib.sh's start_wayland does)."""

    name = "sway"

    def __init__(self, work):
        self.folder = tempfile.mkdtemp(prefix="sway-", dir=work)
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        config = os.path.join(self.folder, "sway.conf")
        ready = os.path.join(runtime, "ready")
        with open(config, "w") as f:
            f.write("xwayland disable\nfor_window [app_id=\".*\"] floating enable\n"
                    f"exec touch '{ready}'\n")
        as_user = []
        if os.getuid() == 0:
            os.chmod(work, 0o711)
            os.chmod(self.folder, 0o711)
            os.chmod(config, 0o644)
            os.chown(runtime, 65534, 65534)
            as_user = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
        env = {"PATH": "/usr/bin:/bin", "HOME": runtime, "XDG_RUNTIME_DIR": runtime,
               "WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman"}
        self.log = open(os.path.join(self.folder, "sway.log"), "w")
        self.process = subprocess.Popen([*as_user, "sway", "--config", config], env=env,
                                        stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 30
        while not os.path.exists(ready):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.stop()
                with open(self.log.name) as f:
                    sys.exit(f"startup.py: sway did not start:\n{f.read()}")
            time.sleep(0.05)
        names = os.listdir(runtime)
        sockets = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
        ipc = [n for n in names if n.startswith("sway-ipc.")]
        if not sockets or not ipc:
            self.stop()
            sys.exit(f"startup.py: sway opened no socket in {runtime}")
        self.socket = os.path.join(runtime, sockets[0])
        # sway's IPC (i3's protocol): a subscription to the window events,
        # confirmed before the first program starts.
        self.ipc = socketlib.socket(socketlib.AF_UNIX, socketlib.SOCK_STREAM)
        self.ipc.connect(os.path.join(runtime, ipc[0]))
        payload = b'["window"]'
        self.ipc.sendall(IPC_MAGIC + struct.pack("=II", len(payload), IPC_SUBSCRIBE) + payload)
        self.ipc.setblocking(False)
        self.buffer = b""
        deadline = time.monotonic() + 10
        while True:
            _, replies = self.read(0.1, replies=True)
            if any(reply.get("success") for reply in replies):
                break
            if time.monotonic() > deadline:
                self.fail("sway did not confirm the subscription to its window events")

    def read(self, timeout, replies=False):
        """Waits up to timeout seconds for sway's IPC; returns the clock
        (monotonic nanoseconds) when its messages came and its window events
        (or, with replies, the replies to requests)."""
        ready, _, _ = select.select([self.ipc], [], [], timeout)
        now = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
        if not ready:
            return now, []
        try:
            data = self.ipc.recv(1 << 16)
        except BlockingIOError:
            return now, []
        if not data:
            self.fail("sway closed its IPC")
        self.buffer += data
        messages = []
        header = len(IPC_MAGIC) + 8
        while len(self.buffer) >= header:
            length, kind = struct.unpack("=II", self.buffer[len(IPC_MAGIC):header])
            if len(self.buffer) < header + length:
                break
            body, self.buffer = self.buffer[header:header + length], self.buffer[header + length:]
            if bool(kind & IPC_EVENT) != replies:
                messages.append(json.loads(body))
        return now, messages

    def fail(self, why):
        self.stop()
        with open(self.log.name) as f:
            sys.exit(f"startup.py: {why}; sway said:\n{f.read()}")

    def first_frame(self, pid):
        return NewWindow(pid)


class FirstFrame:
    """Follows the requests in weston's protocol log of the clients that
    connect after the program's exec until the first commit of a toplevel's
    surface that has a buffer attached. The program may connect more than
    once (Velmorin asks a compositor before Qt's connection whether it draws
    the frames); no other client starts meanwhile."""

    def __init__(self, pid):
        self.pid = pid
        self.clients = {}  # client -> its surfaces, as below

    def feed(self, line):
        """True when the line is the first frame."""
        match = PROTO_LINE.search(line)
        if not match:
            return False
        client, pid, direction, interface, object_id, message, arguments = match.groups()
        if direction != "rq":
            return False
        if client not in self.clients:
            # A client's first request; newer weston also names its process.
            if (interface, message) == ("wl_display", "get_registry") and (
                    pid is None or int(pid) == self.pid):
                self.clients[client] = {"xdg_surfaces": {}, "toplevels": set(), "attached": {}}
            return False
        state = self.clients[client]
        if (interface, message) == ("xdg_wm_base", "get_xdg_surface"):
            if new := NEW_XDG_SURFACE.match(arguments):
                state["xdg_surfaces"][new[1]] = new[2]
        elif (interface, message) == ("xdg_surface", "get_toplevel"):
            if object_id in state["xdg_surfaces"]:
                state["toplevels"].add(state["xdg_surfaces"][object_id])
        elif interface == "wl_surface":
            if message == "attach":
                state["attached"][object_id] = not arguments.startswith("nil")
            elif message == "commit":
                return object_id in state["toplevels"] and state["attached"].get(object_id, False)
            elif message == "destroy":
                state["toplevels"].discard(object_id)
                state["attached"].pop(object_id, None)
        return False


class NewWindow:
    """Follows sway's window events until it maps a window of the program."""

    def __init__(self, pid):
        self.pid = pid

    def feed(self, event):
        """True when the event is that of the program's window mapped."""
        return event.get("change") == "new" and event.get("container", {}).get("pid") == self.pid


def cpu_so_far_ms(pid):
    """The processor time the program's threads have had so far, from the
    scheduler's own account (as velmorin_mapwatch reads it)."""
    total = 0
    tasks = f"/proc/{pid}/task"
    try:
        names = os.listdir(tasks)
    except OSError:
        return -1.0
    for name in names:
        try:
            with open(f"{tasks}/{name}/schedstat") as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total / 1e6


def spawn(program, env, log):
    """Forks and execs the program; the child reads the clock just before
    exec and sends it through a close-on-exec pipe, whose end of file then
    says the exec succeeded (or a second number carries errno)."""
    read_end, write_end = os.pipe()
    pid = os.fork()
    if pid == 0:
        status = 127
        try:
            os.close(read_end)
            null = os.open(os.devnull, os.O_WRONLY)
            os.dup2(null, 1)
            os.dup2(log.fileno(), 2)
            os.write(write_end, struct.pack("=q", time.clock_gettime_ns(time.CLOCK_MONOTONIC)))
            os.execve(program, [program], env)
        except OSError as error:
            os.write(write_end, struct.pack("=q", error.errno))
        finally:
            os._exit(status)
    os.close(write_end)
    with os.fdopen(read_end, "rb") as pipe:
        started = pipe.read(8)
        error = pipe.read(8)
    if len(started) != 8 or error:
        os.waitpid(pid, 0)
        errno = struct.unpack("=q", error)[0] if len(error) == 8 else 0
        sys.exit(f"startup.py: cannot run {program}: {os.strerror(errno)}")
    return pid, struct.unpack("=q", started)[0]


def run_once_wayland(args, program, weston, env, log):
    weston.drain()  # what came before belongs to no run
    pid, exec_ns = spawn(program, env, log)
    watch = weston.first_frame(pid)
    deadline = exec_ns + 20_000_000_000
    frame_ns = None
    cpu = -1.0
    while frame_ns is None:
        now, lines = weston.read(0.05)
        if any(watch.feed(line) for line in lines):
            frame_ns = now
            cpu = cpu_so_far_ms(pid)
            break
        if os.waitpid(pid, os.WNOHANG)[0] == pid:
            sys.exit(f"startup.py: {program} ended before its first frame (see {log.name})")
        if now > deadline:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            sys.exit(f"startup.py: no frame of {program} within 20 s (see {log.name})")
    # The user looks at the window; then the program is asked to end.
    weston.read_for(args.close_after / 1000)
    os.kill(pid, signal.SIGTERM)
    deadline = time.monotonic() + 20
    while True:
        done, status, usage = os.wait4(pid, os.WNOHANG)
        if done == pid:
            break
        if time.monotonic() > deadline:
            os.kill(pid, signal.SIGKILL)
            sys.exit(f"startup.py: {program} did not end on SIGTERM")
        weston.read(0.005)
    if not (os.WIFSIGNALED(status) and os.WTERMSIG(status) == signal.SIGTERM):
        sys.exit(f"startup.py: {program} ended by itself before SIGTERM "
                 f"(status {status}; see {log.name})")
    return {
        "map": (frame_ns - exec_ns) / 1e6,
        "rss": usage.ru_maxrss / 1024.0,
        "cpu": cpu,
    }


# --- Wine ------------------------------------------------------------------

def wine_environment(args, display, runtime_dir):
    """Qt's own platform for Windows: no QT_* settings, which wine-run.sh
    would pass on through cmd.exe, a process of its own."""
    env = environment(display, runtime_dir, "wine")
    env["WINEPREFIX"] = os.path.join(args.build, "wine-prefix")
    return env


def start_wine(args, env):
    """One Wine server for the whole run, and Wine's services started before
    the first program (which makes the prefix on first use), as
    scripts/test-windows.sh does."""
    os.makedirs(env["WINEPREFIX"], exist_ok=True)
    # A server left over from an interrupted run would refuse -p.
    subprocess.run([WINESERVER, "-k"], env=env, stderr=subprocess.DEVNULL, check=False)
    subprocess.run([WINESERVER, "-p"], env=env, check=True)
    subprocess.run([args.wine_run, "--start"], env=env, check=True)


def stop_wine(env):
    subprocess.run([WINESERVER, "-k"], env=env, stderr=subprocess.DEVNULL, check=False)


# ---------------------------------------------------------------------------

def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def machine():
    model = "unknown"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as f:
        total_kib = int(f.readline().split()[1])
    return f"{model}, {os.cpu_count()} cores, {total_kib / 1024 / 1024:.1f} GiB"


def version(command):
    try:
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                text=True, check=False)
    except OSError:
        return "unknown"
    return result.stdout.strip().splitlines()[0] if result.stdout.strip() else "unknown"


def main():
    args = parse_args()
    if args.runs < 20:
        sys.exit("startup.py: at least 20 runs of each")
    runtime_dir = tempfile.mkdtemp(prefix="velmorin-startup-")
    os.chmod(runtime_dir, 0o700)
    log_path = os.path.join(runtime_dir, "programs.log")
    if len(args.program) == 1:
        programs = [("Velmorin", args.program[0])]
    else:
        programs = [(f"Velmorin {i + 1}", path) for i, path in enumerate(args.program)]
        for name, path in programs:
            print(f"{name}: {path}")
    programs.append(("bare Qt", args.bare))
    results = {name: [] for name, _ in programs}

    server = weston = None
    env = None
    server, display = start_xvfb()
    if args.platform == "wayland":
        weston = Weston(runtime_dir) if args.compositor == "weston" else Sway(runtime_dir)
        env = environment(weston.socket, runtime_dir, "wayland")
        lean = dict(env, QT_WAYLAND_CLIENT_BUFFER_INTEGRATION="none")
        x11_env = environment(display, runtime_dir)
        where = weston.where()

        def on_wayland(environment):
            return lambda program, log: run_once_wayland(args, program, weston, environment, log)

        runners = {name: on_wayland(env) for name, _ in programs}
        programs.append(("bare Qt lean", args.bare))
        runners["bare Qt lean"] = on_wayland(lean)
        for name, path in list(programs[:-2]):
            programs.append((f"{name} on X11", path))
            runners[f"{name} on X11"] = (
                lambda program, log: run_once(args, program, x11_env, log, "xcb"))
        results = {name: [] for name, _ in programs}
    else:
        if args.platform == "wine":
            env = wine_environment(args, display, runtime_dir)
            where = f"{version(['/usr/lib/wine/wine64', '--version'])} on Xvfb"
        else:
            env = environment(display, runtime_dir)
            where = "Xvfb"
        runners = {name: (lambda program, log: run_once(args, program, env, log))
                   for name, _ in programs}

    load_before = load()
    started = time.monotonic()
    try:
        if args.platform == "wine":
            start_wine(args, env)
        with open(log_path, "w") as log:
            for i in range(args.warmup + args.runs):
                for name, program in programs:
                    figures = runners[name](program, log)
                    if i >= args.warmup:
                        results[name].append(figures)
    finally:
        if args.platform == "wine":
            stop_wine(env)
        if weston:
            weston.stop()
        if server:
            server.terminate()
            server.wait()
    load_after = load()

    def median(name, key):
        return statistics.median(r[key] for r in results[name])

    event = "frame" if args.platform == "wayland" else "map"
    print(f"machine: {machine()}")
    print(f"platform: {args.platform} ({where})" + (", and Xvfb" if weston else ""))
    print(f"load average before: {load_before}, after: {load_after} "
          f"({time.monotonic() - started:.0f} s)")
    print(f"{args.runs} runs of each after {args.warmup} warm-up runs, interleaved; medians")
    width = max(len(name) for name, _ in programs)
    print(f"{'program':<{width}} {'exec to ' + event:>14} {'(min)':>9} {'peak RSS':>10} "
          f"{'CPU to ' + event:>13}")
    for name, _ in programs:
        lowest = min(r["map"] for r in results[name])
        print(f"{name:<{width}} {median(name, 'map'):>11.1f} ms {lowest:>6.1f} ms "
              f"{median(name, 'rss'):>6.1f} MiB {median(name, 'cpu'):>10.1f} ms")
    velmorins = [name for name, _ in programs if name.startswith("Velmorin")
                 and not name.endswith(" on X11")]
    ok = True

    def ratio(name, other, key, label, goal):
        nonlocal ok
        value = median(name, key) / median(other, key)
        prefix = "ratio" if len(velmorins) == 1 else f"{name} ratio"
        if goal is None:
            print(f"{prefix} {label:<14} {value:5.2f}  (for reference)")
            return
        passed = value <= goal
        ok = ok and passed
        print(f"{prefix} {label:<14} {value:5.2f}  goal <= {goal:.2f}  "
              f"{'ok' if passed else 'MISSED'}")

    for name in velmorins:
        print(f"{name} against the bare window{' as Qt starts it' if weston else ''}:")
        for key, label in (("map", "exec to " + event), ("rss", "peak RSS")):
            ratio(name, "bare Qt", key, label, GOAL)
        ratio(name, "bare Qt", "cpu", "CPU to " + event, None)
        if weston:
            print(f"{name} against the bare window started lean:")
            for key, label in (("map", "exec to " + event), ("rss", "peak RSS"),
                               ("cpu", "CPU to " + event)):
                ratio(name, "bare Qt lean", key, label, None)
            print(f"{name} on Wayland against {name} on X11 (exec to map there):")
            for key, label in (("map", "exec to " + event), ("rss", "peak RSS")):
                ratio(name, f"{name} on X11", key, label, WAYLAND_GOALS[key])
            ratio(name, f"{name} on X11", "cpu", "CPU to " + event, None)
    print("all start-up goals met" if ok else "a start-up goal was missed")
    shutil.rmtree(runtime_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
