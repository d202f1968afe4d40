#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Walk one program's accessibility tree through AT-SPI, as a screen reader sees it.

Usage: atspi_tree.py PID CAPTION [ROLE=NAME ...]

Waits for the application with process id PID to show a frame named CAPTION
(and, when the pairs ask for an alert, that alert), then checks that every
object of its tree has a role that says what it is and a non-empty name, that
the frame is its one top-level window besides alerts, and that each ROLE=NAME
pair is in the tree. ROLE is an Atspi.Role member (PUSH_BUTTON, TEXT): the
role itself, whatever words this release of AT-SPI has for it ("push button"
in 2.46, "button" in 2.56). Prints the tree on failure.
"""

import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# Roles that tell a screen-reader user nothing about the object: a plain widget
# without a role of its own becomes a filler.
MEANINGLESS = {Atspi.Role.INVALID, Atspi.Role.UNKNOWN, Atspi.Role.FILLER}


def find_application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def walk(obj, depth, rows):
    """Rows of (depth, role, role name, name) for obj and everything under it."""
    role = obj.get_role()
    rows.append((depth, role, obj.get_role_name() or "", obj.get_name() or ""))
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        if child is None:
            rows.append((depth + 1, Atspi.Role.INVALID, "(missing child)", ""))
        else:
            walk(child, depth + 1, rows)
    return rows


def print_tree(rows, out):
    for depth, _, role_name, name in rows:
        print("  " * depth + f"{role_name or '(no role)'}: {name!r}", file=out)


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    pid = int(sys.argv[1])
    caption = sys.argv[2]
    expected = []
    for pair in sys.argv[3:]:
        role, _, name = pair.partition("=")
        if not isinstance(getattr(Atspi.Role, role, None), Atspi.Role):
            print(f"atspi_tree.py: {role!r} is no AT-SPI role", file=sys.stderr)
            return 2
        expected.append((getattr(Atspi.Role, role), name))
    wanted_alerts = {name for role, name in expected if role == Atspi.Role.ALERT}

    # The program registers with the accessibility bus some time after it
    # starts, and fills its tree once its window is shown.
    deadline = time.monotonic() + 30
    rows = []
    while True:
        app = find_application(pid)
        if app is not None:
            rows = walk(app, 0, [])
            frames = [r for r in rows if r[0] == 1 and r[1] == Atspi.Role.FRAME and r[3] == caption]
            alerts = {r[3] for r in rows if r[0] == 1 and r[1] == Atspi.Role.ALERT}
            if frames and any(r[0] == 2 for r in rows) and wanted_alerts <= alerts:
                break
        if time.monotonic() > deadline:
            print(f"FAIL: no application with pid {pid} showing a frame {caption!r}", file=sys.stderr)
            print_tree(rows, sys.stderr)
            return 1
        time.sleep(0.2)

    faults = []
    top = [r for r in rows if r[0] == 1 and r[1] != Atspi.Role.ALERT]
    if len(top) != 1 or top[0][1] != Atspi.Role.FRAME or top[0][3] != caption:
        faults.append(f"the application's one top-level window should be the frame {caption!r}")
    for depth, role, role_name, name in rows:
        if role in MEANINGLESS:
            faults.append(f"{role_name or '(no role)'} {name!r} at depth {depth} has no meaningful role")
        if not name.strip():
            faults.append(f"a {role_name or '(no role)'} at depth {depth} has no name")
    present = {(role, name) for _, role, _, name in rows}
    for role, name in expected:
        if (role, name) not in present:
            faults.append(f"no {Atspi.role_get_name(role)} named {name!r}")

    if faults:
        for f in faults:
            print(f"FAIL: {f}", file=sys.stderr)
        print("The tree:", file=sys.stderr)
        print_tree(rows, sys.stderr)
        return 1
    print_tree(rows, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())
