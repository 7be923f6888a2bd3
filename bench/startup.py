#!/usr/bin/env python3
"""Start-up of Velmorin against a bare Qt 6 Widgets window with the same icon.

Starts a private Xvfb display, then runs Velmorin and the bare Qt program by
turns (A B A B ...) through velmorin_mapwatch, which times each program from
exec until the X server reports its top-level window mapped, closes the
window as a window manager's close box does and reads the program's peak
resident size. Prints the medians of both and their ratios. The bare window
carries the program's icon too, set the ordinary way before it is shown: the
floor is Qt's own cost of the same window with the same icon.

    bench/startup.py [--build DIR] [--program PATH]... [--runs N] [--warmup N]

--build is the build folder (default: build-bench beside this script's
folder); --program replaces the built Velmorin, for an installed one, and
may be given more than once to compare builds in the same run.
Needs Debian's xvfb. Only the Python standard library is used.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GOAL = 1.05


def parse_args():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(os.path.dirname(here), "build-bench"),
                        help="build folder holding app/velmorin and bench/")
    parser.add_argument("--program", action="append",
                        help="Velmorin to measure (default: the build's); repeatable")
    parser.add_argument("--bare", help="bare Qt program (default: the build's)")
    parser.add_argument("--runs", type=int, default=20, help="measured runs of each (>= 20)")
    parser.add_argument("--warmup", type=int, default=3, help="unmeasured runs of each first")
    parser.add_argument("--close-after", type=float, default=300,
                        help="milliseconds the window stays open before it is closed")
    args = parser.parse_args()
    args.program = args.program or [os.path.join(args.build, "app", "velmorin")]
    args.bare = args.bare or os.path.join(args.build, "bench", "velmorin_bare_qt")
    args.mapwatch = os.path.join(args.build, "bench", "velmorin_mapwatch")
    for path in (*args.program, args.bare, args.mapwatch):
        if not os.access(path, os.X_OK):
            sys.exit(f"startup.py: {path} is missing; build first (make bench)")
    if shutil.which("Xvfb") is None:
        sys.exit("startup.py: Xvfb is missing (Debian package xvfb)")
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


def environment(display, runtime_dir):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("QT_") and k not in ("WAYLAND_DISPLAY", "DISPLAY")}
    env["DISPLAY"] = display
    env["QT_QPA_PLATFORM"] = "xcb"
    env["XDG_RUNTIME_DIR"] = runtime_dir
    return env


def run_once(args, program, env, log):
    result = subprocess.run(
        [args.mapwatch, "--close-after", str(args.close_after), program],
        env=env, stdout=subprocess.PIPE, stderr=log, text=True, check=False)
    fields = dict(item.split("=", 1) for item in result.stdout.split())
    if result.returncode != 0 or fields.get("map_ms", "nan") == "nan":
        sys.exit(f"startup.py: {program} failed: {result.stdout.strip()} (see {log.name})")
    return {
        "map": float(fields["map_ms"]),
        "rss": int(fields["maxrss_kib"]) / 1024.0,
        "cpu": float(fields["map_cpu_ms"]),
    }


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


def main():
    args = parse_args()
    if args.runs < 20:
        sys.exit("startup.py: at least 20 runs of each")
    server, display = start_xvfb()
    runtime_dir = tempfile.mkdtemp(prefix="velmorin-startup-")
    os.chmod(runtime_dir, 0o700)
    env = environment(display, runtime_dir)
    log_path = os.path.join(runtime_dir, "programs.log")
    if len(args.program) == 1:
        programs = [("Velmorin", args.program[0])]
    else:
        programs = [(f"Velmorin {i + 1}", path) for i, path in enumerate(args.program)]
        for name, path in programs:
            print(f"{name}: {path}")
    programs.append(("bare Qt", args.bare))
    results = {name: [] for name, _ in programs}
    load_before = load()
    started = time.monotonic()
    try:
        with open(log_path, "w") as log:
            for i in range(args.warmup + args.runs):
                for name, program in programs:
                    figures = run_once(args, program, env, log)
                    if i >= args.warmup:
                        results[name].append(figures)
    finally:
        server.terminate()
        server.wait()
    load_after = load()

    def median(name, key):
        return statistics.median(r[key] for r in results[name])

    print(f"machine: {machine()}")
    print(f"load average before: {load_before}, after: {load_after} "
          f"({time.monotonic() - started:.0f} s)")
    print(f"{args.runs} runs of each after {args.warmup} warm-up runs, interleaved; medians")
    width = max(len(name) for name, _ in programs)
    print(f"{'program':<{width}} {'exec to map':>12} {'(min)':>9} {'peak RSS':>10} {'CPU to map':>11}")
    for name, _ in programs:
        lowest = min(r["map"] for r in results[name])
        print(f"{name:<{width}} {median(name, 'map'):>9.1f} ms {lowest:>6.1f} ms "
              f"{median(name, 'rss'):>6.1f} MiB {median(name, 'cpu'):>8.1f} ms")
    ok = True
    for name, _ in programs[:-1]:
        prefix = "ratio" if len(programs) == 2 else f"{name} ratio"
        for key, label in (("map", "exec to map"), ("rss", "peak RSS")):
            ratio = median(name, key) / median("bare Qt", key)
            passed = ratio <= GOAL
            ok = ok and passed
            print(f"{prefix} {label:<12} {ratio:5.2f}  goal <= {GOAL:.2f}  "
                  f"{'ok' if passed else 'MISSED'}")
        ratio = median(name, "cpu") / median("bare Qt", "cpu")
        print(f"{prefix} {'CPU to map':<12} {ratio:5.2f}  (for reference: processor time, "
              f"the least sensitive to a busy machine)")
    print("all start-up goals met" if ok else "a start-up goal was missed")
    shutil.rmtree(runtime_dir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
