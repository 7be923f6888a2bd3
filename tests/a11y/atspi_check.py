#!/usr/bin/python3
"""Reads Velmorin's running window through AT-SPI, the way a screen reader does.

Starts the program given on the command line on the X display in $DISPLAY,
or with --platform=wayland on the Wayland display in $WAYLAND_DISPLAY, finds
it on the accessibility bus, and checks that every input and result field is
announced with the name of the label a sighted user reads for it and with the
right role. Chooses a material, turns to the feed page and switches to metric
and back through the objects' AT-SPI actions, as an assistive tool would, and
checks that the names follow the labels. Prints what a screen reader
announces for each field. Exits 1 on any mismatch.

Run it through run-atspi.sh, which provides the X server (or runs inside the
Wayland runner's compositor) and the D-Bus session with the accessibility
bus. Needs Debian's python3-pyatspi.
"""

import argparse
import os
import signal
import subprocess
import sys
import time

import pyatspi

# Everything together must finish well within this; a hung bus call or a
# window that never appears ends the check instead of the CI job.
OVERALL_TIMEOUT_S = 90
FIND_TIMEOUT_S = 20
CHANGE_TIMEOUT_S = 5

INPUT, RESULT = "input", "result"


class Field:
    """One field: the control's name in the code, its role, and its
    accessible name in inch and in metric mode."""

    def __init__(self, key, role, kind, inch, metric=None):
        self.key = key
        self.role = role
        self.kind = kind
        self.inch = inch
        self.metric = inch if metric is None else metric
        self.obj = None


def fields():
    return [
        Field("Edit1", "text", INPUT, "Diameter (inches)", "Diameter (MM)"),
        Field("RPMLow", "text", RESULT, "Low RPM"),
        Field("RPMHigh", "text", RESULT, "High RPM"),
        Field("SErpm", "spin button", INPUT, "RPM: revolutions per min (Low)"),
        Field("Erpm", "text", RESULT, "RPM: revolutions per min (High)"),
        Field("SEcl", "spin button", INPUT, "CL chip load per tooth of cutter(2, 3 thou's)",
              "CL chip load per tooth of cutter(5-8 hundredths/mm)"),
        Field("SEtn", "spin button", INPUT, "TN: number of teeth on cutter(for lathe it is 1)"),
        Field("resIPM", "text", RESULT, "IPM: Feed rate in Inches per min (Low)",
              "mm/M: Feed rate in MM per min (Low)"),
        Field("resIPMhigh", "text", RESULT, "IPM: Feed rate in Inches per min (High)",
              "mm/M: Feed rate in MM per min (High)"),
        Field("resTPR", "text", RESULT, "TPR: inch per rev = IPM/RPM", "mmPR: MM per rev "),
        Field("resTPI", "text", RESULT, "TPI: equiv Turns per inch"),
    ]


TABS = ("SpindleSpeeds", "FeedRates")
GROUPS = ("HSS", "Carbide")
MATERIAL_COUNT = 8


class Check:
    def __init__(self):
        self.failures = []

    def fail(self, message):
        self.failures.append(message)
        print("  MISMATCH: " + message)

    def expect(self, condition, message):
        if not condition:
            self.fail(message)
        return condition


def wait_for(predicate, timeout):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(0.05)


def walk(obj):
    yield obj
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def has_state(obj, state):
    return obj.getState().contains(state)


def text_of(obj):
    try:
        text = obj.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def do_action(obj, name):
    action = obj.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if name not in names:
        raise RuntimeError(f"{obj.name!r} offers no {name!r} action, only {names}")
    action.doAction(names.index(name))


def announcement(obj):
    """Roughly what Orca speaks when the focus reaches the object."""
    parts = [repr(obj.name), obj.getRoleName()]
    if has_state(obj, pyatspi.STATE_READ_ONLY):
        parts.append("read only")
    role = obj.getRole()
    if role == pyatspi.ROLE_CHECK_BOX:
        parts.append("checked" if has_state(obj, pyatspi.STATE_CHECKED) else "not checked")
    elif role == pyatspi.ROLE_RADIO_BUTTON:
        parts.append("selected" if has_state(obj, pyatspi.STATE_CHECKED) else "not selected")
    else:
        text = text_of(obj)
        if text is not None:
            parts.append(repr(text))
    return ", ".join(parts)


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)

    def candidate():
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None:
                continue
            titled = any(
                w is not None and w.name.startswith("Velmorin - ")
                for w in (app.getChildAtIndex(j) for j in range(app.childCount)))
            if (app.name.lower() == "velmorin" or titled) and app.get_process_id() == pid:
                return app
        return None

    return wait_for(candidate, FIND_TIMEOUT_S)


def window_of(app):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.name.startswith("Velmorin - "):
            return window
    return None


def unique(objects, what, check):
    if len(objects) != 1:
        check.fail(f"expected one {what}, found {len(objects)}")
        return None
    return objects[0]


def check_fields(window, fields, metric, check):
    """Finds every field by its expected name and checks its role and whether
    it is announced as read only. Names are what identify fields to a screen
    reader user, so a missing or repeated name is a mismatch."""
    objects = None
    for field in fields:
        name = field.metric if metric else field.inch
        if field.obj is None:
            objects = objects or list(walk(window))
            named = [o for o in objects if o.name == name and o.getRole() != pyatspi.ROLE_LABEL]
            field.obj = unique(named, f"field named {name!r} ({field.key})", check)
            if field.obj is None:
                continue
        obj = field.obj
        check.expect(obj.name == name, f"{field.key}: name {obj.name!r}, expected {name!r}")
        check.expect(obj.getRoleName() == field.role,
                     f"{field.key}: role {obj.getRoleName()!r}, expected {field.role!r}")
        read_only = has_state(obj, pyatspi.STATE_READ_ONLY)
        check.expect(read_only == (field.kind == RESULT),
                     f"{field.key}: {'read only' if read_only else 'editable'}, "
                     f"but it is an {field.kind} field")
        if field.role == "spin button":
            # Orca reads a spin button's value through the Value interface.
            text = text_of(obj)
            value = obj.queryValue().currentValue
            check.expect(text is not None and text.strip() == str(int(value)),
                         f"{field.key}: value {value} differs from its text {text!r}")


def print_fields(title, fields):
    print(title)
    for field in fields:
        if field.obj is not None:
            print(f"  {field.key:<11} {announcement(field.obj)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--platform", choices=("xcb", "wayland"), default="xcb",
                        help="Qt's platform to start the program on")
    parser.add_argument("program", help="the velmorin executable to start")
    args = parser.parse_args()

    signal.signal(signal.SIGALRM, lambda *_: sys.exit(
        f"atspi_check: gave up after {OVERALL_TIMEOUT_S} s"))
    signal.alarm(OVERALL_TIMEOUT_S)

    env = dict(os.environ, QT_QPA_PLATFORM=args.platform, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([args.program], env=env)
    try:
        return run(program)
    finally:
        program.terminate()
        try:
            program.wait(timeout=5)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()


def run(program):
    check = Check()
    app = find_application(program.pid)
    if app is None:
        print(f"atspi_check: no application 'Velmorin' (pid {program.pid}) on the "
              f"accessibility bus after {FIND_TIMEOUT_S} s", file=sys.stderr)
        return 1
    window = wait_for(lambda: window_of(app), FIND_TIMEOUT_S)
    if window is None:
        print("atspi_check: no window titled 'Velmorin - ...'", file=sys.stderr)
        return 1
    print(f"Application {app.name!r} (pid {app.get_process_id()}), window {window.name!r}")

    # The window's controls, by role and name, as a screen reader lists them.
    objects = list(walk(window))
    by_role = lambda role: [o for o in objects if o.getRole() == role]
    tabs = {}
    for name in TABS:
        tabs[name] = unique([o for o in by_role(pyatspi.ROLE_PAGE_TAB) if o.name == name],
                            f"page tab {name!r}", check)
    groups = {}
    for name in GROUPS:
        groups[name] = unique([o for o in objects if o.name == name and o.childCount > 0],
                              f"group {name!r}", check)
    metric_box = unique([o for o in by_role(pyatspi.ROLE_CHECK_BOX) if o.name == "Metric"],
                        "check box 'Metric'", check)
    the_fields = fields()
    check_fields(window, the_fields, metric=False, check=check)
    missing = [f.key for f in the_fields if f.obj is None]
    if missing or None in (metric_box, *tabs.values(), *groups.values()):
        # Without the controls there is nothing further to drive.
        print_fields("Fields found:", the_fields)
        print(f"\nAT-SPI check failed: controls not found (fields missing: "
              f"{', '.join(missing) or 'none'}).")
        return 1

    print("\nPage tabs:")
    for tab in tabs.values():
        print(f"  {announcement(tab)}")
    print("\nMaterial groups:")
    for name, group in groups.items():
        items = [group.getChildAtIndex(i) for i in range(group.childCount)]
        items = [o for o in items if o is not None and o.getRole() == pyatspi.ROLE_RADIO_BUTTON]
        check.expect(len(items) == MATERIAL_COUNT,
                     f"group {name!r}: {len(items)} radio buttons, expected {MATERIAL_COUNT}")
        print(f"  {announcement(group)}")
        for item in items:
            check.expect(item.name.strip() != "", f"group {name!r}: a radio button has no name")
            print(f"    {announcement(item)}")
    print(f"\nCheck box:\n  {announcement(metric_box)}")
    check.expect(not has_state(metric_box, pyatspi.STATE_CHECKED), "'Metric' starts checked")

    print_fields("\nFields at start (inch mode):", the_fields)

    # Choose the first high-speed-steel material the way an assistive tool
    # does, through the radio button's action; the speeds must follow.
    by_key = {f.key: f for f in the_fields}
    first = groups["HSS"].getChildAtIndex(0)
    low_rpm = by_key["RPMLow"].obj
    before = text_of(low_rpm)
    do_action(first, "Toggle")
    changed = wait_for(lambda: text_of(low_rpm) != before, CHANGE_TIMEOUT_S)
    check.expect(changed, f"choosing {first.name!r} left 'Low RPM' at {before!r}")
    check.expect(has_state(first, pyatspi.STATE_CHECKED), f"{first.name!r} is not selected")
    print(f"\nChose {first.name!r} through its 'Toggle' action.")

    # Turn to the feed page through its tab: its fields must become visible.
    do_action(tabs["FeedRates"], "Press")
    showing = wait_for(lambda: has_state(by_key["resIPM"].obj, pyatspi.STATE_SHOWING),
                       CHANGE_TIMEOUT_S)
    check.expect(showing, "pressing the 'FeedRates' tab did not show the feed fields")
    print_fields("\nFields after choosing the material (inch mode):", the_fields)

    do_action(tabs["SpindleSpeeds"], "Press")
    wait_for(lambda: has_state(by_key["Edit1"].obj, pyatspi.STATE_SHOWING), CHANGE_TIMEOUT_S)

    # Switch to metric and back, as an assistive tool clicks the check box.
    edit1 = by_key["Edit1"].obj
    for metric in (True, False):
        expected = by_key["Edit1"].metric if metric else by_key["Edit1"].inch
        do_action(metric_box, "Toggle")
        renamed = wait_for(lambda: edit1.name == expected, CHANGE_TIMEOUT_S)
        check.expect(renamed, f"after toggling 'Metric', Edit1 is named {edit1.name!r}, "
                              f"expected {expected!r}")
        check.expect(has_state(metric_box, pyatspi.STATE_CHECKED) == metric,
                     f"'Metric' is {'not ' if metric else ''}checked after the toggle")
        check_fields(window, the_fields, metric=metric, check=check)
        mode = "metric" if metric else "inch"
        print_fields(f"\nFields after toggling 'Metric' ({mode} mode):", the_fields)

    if check.failures:
        print(f"\nAT-SPI check failed: {len(check.failures)} mismatch(es).")
        return 1
    print("\nAT-SPI check passed.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
