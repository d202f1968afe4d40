#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A GUI monkey: seeded random keyboard and mouse actions against one program
on a private Xvfb, as a hostile user would make them.

It fails on a crash, a hang (the window must answer _NET_WM_PING within 5 s),
a sanitizer report, an error box with a message the programs never give, a
wrong answer to one of the known calculations typed every 20 actions, or the
keyboard focus not back in the window after a box.

Usage: monkey.py mixsum|mixprod EXECUTABLE [--actions N] [--seed S]
The seed is printed first; --seed S replays a run.
"""

import argparse
import fractions
import os
import random
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, XK, display, protocol
from Xlib.error import XError
from Xlib.ext import xtest

KMAX = 2**31 - 1
KMIN = -(2**31)
# As long as a desktop's window manager waits before it calls a window hung
# (mutter: 5 s): under the sanitizers, on a busy machine, 2 s was
# seen to pass for a window that then answered.
PING_LIMIT = 5.0


class Failure(Exception):
    pass


# --- the two windows, in the pixels of their designed size ------------------

# The forms' places and tab orders, from their Qt Designer files.
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import ui_layout  # noqa: E402

# The boxes both windows have, by name.
OPERANDS = ["edtIntF", "edtBunsiF", "edtBunboF", "edtIntB", "edtBunsiB", "edtBunboB"]
ANSWERS = ["edtIntA", "edtBunsiA", "edtBunboA"]

# What the monkey needs to know of each program beyond its form.
PROGRAMS = {
    "mixsum": {"title": re.compile(r"^QuorbelVantrelVer"), "group": "OpGroup", "calc": "Button1", "clear": None},
    "mixprod": {"title": re.compile(r"^Vantrel For "), "group": "rgAct", "calc": "Button1", "clear": "Button2"},
}


def item_centres(group):
    """Where to click the operator group's two items: on each radio mark. The
    items share the group below its caption's line (15 pixels) and above its
    2-pixel frame in equal rows; the mark sits a character's width in."""
    x, y, w, h = group
    row = (h - 2 - 15) // 2
    return [(x + 16, y + 15 + row * i + row // 2) for i in range(2)]


def load_layout(program):
    """name: (x, y, w, h) in window coordinates at 120 dpi; no window manager,
    so no frame."""
    form = ui_layout.read(os.path.join(HERE, "..", "..", program, "Fmain.ui"))
    facts = PROGRAMS[program]
    return dict(facts, operands=OPERANDS, answers=ANSWERS, controls=form.controls,
                items=item_centres(form.controls[facts["group"]]), tab_order=form.tab_order)


EDITS = {"edtIntF", "edtBunsiF", "edtBunboF", "edtIntB", "edtBunsiB", "edtBunboB", "edtIntA", "edtBunsiA",
         "edtBunboA"}


# --- the integer grammar, to judge a "not an integer" message -----------------

def spells_integer(text):
    s = text.lstrip(" ")
    if s.startswith("$"):
        m = re.fullmatch(r"\$([0-9A-Fa-f]+)", s)
        return bool(m) and int(m.group(1), 16) <= 0xFFFFFFFF
    m = re.fullmatch(r"[+-]?([0-9]+)", s)
    return bool(m) and KMIN <= int(s) <= KMAX


OVERFLOW = "整数のｵｰﾊﾞｰﾌﾛｰ."
DIV_BY_ZERO = "0 による除算."
TOO_LONG = "結果が 4096 文字以上あります."
NOT_INTEGER = re.compile(r"'(.*)' は整数ではありません\.", re.S)


def check_message(text):
    if text in (OVERFLOW, DIV_BY_ZERO, TOO_LONG):
        return
    m = NOT_INTEGER.fullmatch(text)
    if not m:
        raise Failure("unknown message in an error box: %r" % text[:300])
    if spells_integer(m.group(1)):
        raise Failure("'%s' was called no integer" % m.group(1))


# --- texts from a grammar ----------------------------------------------------

def random_text(rng):
    """A text a hostile user might put in a box, and whether it can be typed
    (printable ASCII with no blank) rather than pasted."""
    digits = lambda n: "".join(rng.choice("0123456789") for _ in range(n))
    hexd = lambda n: "".join(rng.choice("0123456789abcdefABCDEF") for _ in range(n))
    pick = rng.randrange(20)
    if pick == 0:
        t = ""
    elif pick == 1:
        t = " " * rng.randint(1, 4)
    elif pick == 2:
        t = rng.choice(["+", "-", "+-1", "--1", "- 1", "-0", "+0"])
    elif pick == 3:
        t = "$" + hexd(rng.randint(0, 10))
    elif pick == 4:
        t = rng.choice(["$", "$-1", "$ 1", "-$1", "$FFFFFFFF", "$80000000", "$100000000", "  $10"])
    elif pick == 5:
        t = rng.choice(["2147483647", "-2147483648", "2147483648", "-2147483649", "4294967296",
                        "-000002147483648", "99999999999999999999"])
    elif pick == 6:
        t = rng.choice(["１２", "－1", "１", "٣", "1\u3000", "\u30001"])
    elif pick == 7:
        t = rng.choice(["😀", "1😀", "👍🏽", "𝟙"])
    elif pick == 8:
        t = rng.choice(["\t1", "1\t", "\x01", "1\x7f", "\x1b[1m", "1\u200b"])
    elif pick == 9:
        t = rng.choice(["1.5", "1e3", "1,000", "0x10", "abc", "<b>1</b>", "&amp;", "%s%n", "''"])
    elif pick == 10:
        t = " " * rng.randint(0, 3) + rng.choice(["", "+", "-"]) + digits(rng.randint(1, 12))
    else:
        t = rng.choice(["", "-"]) + digits(rng.randint(1, 4))
    typable = all(33 <= ord(c) < 127 for c in t) and len(t) <= 24
    return t, typable


def long_text(rng):
    """About 100 KB for the clipboard."""
    piece = rng.choice(["1", "9", " ", "あ", "ｱ", "😀", "-1", "$F", "x"])
    return piece * (100_000 // len(piece.encode()))


# --- the X server, the program and the input ----------------------------------

class Session:
    def __init__(self, program, exe, work):
        self.program = program
        self.exe = exe
        self.work = work
        self.layout = load_layout(program)
        self.xvfb = None
        self.app = None
        self.clip = None
        self.d = None
        self.log_path = os.path.join(work, "app.log")
        self.ping_serial = 0

    # -- start and stop --
    def start(self):
        # A display number of our own choosing: a server in another namespace
        # can hold a number without a socket here, which -displayfd alone
        # would hand out again and again.
        for number in random.SystemRandom().sample(range(100, 1000), 20):
            rfd, wfd = os.pipe()
            self.xvfb = subprocess.Popen(
                ["Xvfb", ":%d" % number, "-displayfd", str(wfd), "-screen", "0", "1280x1024x24",
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(wfd,), stderr=open(os.path.join(self.work, "xvfb.log"), "w"))
            os.close(wfd)
            # Read up to the newline: the server writes it separately and dies
            # when it cannot.
            got, deadline = b"", time.time() + 15
            while not got.endswith(b"\n") and select.select([rfd], [], [], max(0, deadline - time.time()))[0]:
                chunk = os.read(rfd, 64)
                if not chunk:
                    break
                got += chunk
            os.close(rfd)
            got = got.decode().strip()
            if got == str(number) and self.xvfb.poll() is None:
                break
            self.xvfb.kill()
            self.xvfb.wait()
        else:
            raise Failure("Xvfb did not start: " + open(os.path.join(self.work, "xvfb.log")).read())
        os.environ["DISPLAY"] = ":%d" % number
        for var in ("WAYLAND_DISPLAY", "QT_FONT_DPI", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"):
            os.environ.pop(var, None)
        os.environ["QT_QPA_PLATFORM"] = "xcb"
        os.environ["XDG_RUNTIME_DIR"] = self.work
        if subprocess.run(["xrdb", "-nocpp", "-merge"], input=b"Xft.dpi: 120\n").returncode != 0:
            raise Failure("xrdb failed; Xvfb said: " + open(os.path.join(self.work, "xvfb.log")).read())
        self.d = display.Display()
        self.root = self.d.screen().root
        self.root.change_attributes(event_mask=X.StructureNotifyMask)
        self.atom = {n: self.d.intern_atom(n) for n in
                     ("WM_PROTOCOLS", "_NET_WM_PING", "_NET_WM_NAME", "UTF8_STRING")}
        self.app = subprocess.Popen([self.exe], stdout=open(self.log_path, "w"), stderr=subprocess.STDOUT)
        # A sanitizer build on a loaded machine can take a while to show its
        # window; a minute is still a failure worth reporting.
        self.main = self.wait_for(lambda: self.window_titled(self.layout["title"]), 60, "the main window")
        self.wait_focus(self.main, "at start")
        self.d.sync()

    def stop(self):
        for p in (self.app, self.clip, self.xvfb):
            if p and p.poll() is None:
                p.kill()
                p.wait()

    def close_program(self):
        self.key("alt+c")
        deadline = time.time() + 15
        while self.app.poll() is None and time.time() < deadline:
            time.sleep(0.05)
        if self.app.poll() is None:
            raise Failure("program still running 15 s after Alt+C")
        self.check_log()
        if self.app.returncode != 0:
            raise Failure("program exited with status %d" % self.app.returncode)

    # -- watching --
    def check_log(self):
        with open(self.log_path, errors="replace") as f:
            log = f.read()
        for sign in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "SUMMARY: "):
            if sign in log:
                raise Failure("sanitizer report:\n" + log[-6000:])

    def check_alive(self):
        if self.app and self.app.poll() is not None:
            self.check_log()
            raise Failure("program ended with status %d" % self.app.returncode)

    def name_of(self, w):
        try:
            prop = w.get_full_property(self.atom["_NET_WM_NAME"], self.atom["UTF8_STRING"])
            if prop:
                return prop.value.decode("utf-8", "replace")
            return w.get_wm_name() or ""
        except XError:
            return ""

    def top_levels(self):
        found = []
        for w in self.root.query_tree().children:
            try:
                if w.get_attributes().map_state == X.IsViewable and w.get_wm_class():
                    found.append(w)
            except XError:
                pass
        return found

    def window_titled(self, pattern):
        hits = [w for w in self.top_levels() if pattern.search(self.name_of(w))]
        if len(hits) > 1:
            raise Failure("several windows titled %s" % pattern.pattern)
        return hits[0] if hits else None

    def boxes(self):
        return [w for w in self.top_levels() if w.id != self.main.id and self.name_of(w) == self.program]

    def wait_for(self, probe, seconds, what):
        deadline = time.time() + seconds
        while True:
            self.check_alive()
            got = probe()
            if got:
                return got
            if time.time() > deadline:
                raise Failure("gave up waiting for " + what)
            time.sleep(0.01)

    def focus_window(self):
        f = self.d.get_input_focus().focus
        return f.id if hasattr(f, "id") else f

    def wait_focus(self, w, when):
        deadline = time.time() + PING_LIMIT
        while self.focus_window() != w.id:
            self.check_alive()
            if time.time() > deadline:
                raise Failure("keyboard focus missing from window 0x%x %s (it is on 0x%x)"
                              % (w.id, when, self.focus_window() or 0))
            time.sleep(0.01)

    def ping(self, w=None, limit=PING_LIMIT):
        """The window must answer _NET_WM_PING within 5 s: Qt answers on its
        main thread, also while a modal box is up, so a busy or blocked
        thread shows here."""
        w = w or self.main
        self.ping_serial += 1
        serial = self.ping_serial
        ev = protocol.event.ClientMessage(window=w, client_type=self.atom["WM_PROTOCOLS"],
                                          data=(32, [self.atom["_NET_WM_PING"], serial, w.id, 0, 0]))
        w.send_event(ev, event_mask=0)
        self.d.flush()
        deadline = time.time() + limit
        while True:
            while self.d.pending_events():
                e = self.d.next_event()
                if (e.type == X.ClientMessage and e.client_type == self.atom["WM_PROTOCOLS"]
                        and e.data[1][0] == self.atom["_NET_WM_PING"] and e.data[1][1] == serial):
                    return
            left = deadline - time.time()
            if left <= 0:
                self.check_alive()
                raise Failure("hang: no answer to _NET_WM_PING within %.0f s" % limit)
            select.select([self.d.fileno()], [], [], min(left, 0.05))

    def sync(self):
        """Qt answers a ping as soon as it reads it, before the input read in
        the same batch has reached the widgets; by the answer to a second
        ping, sent later, that input has been handled."""
        self.ping()
        time.sleep(0.005)
        self.ping()

    # -- input through XTEST --
    def keycode(self, name):
        sym = XK.string_to_keysym(name)
        if sym == 0:
            raise ValueError(name)
        code = self.d.keysym_to_keycode(sym)
        shifted = self.d.keycode_to_keysym(code, 0) != sym
        return code, shifted

    def key(self, combo):
        *mods, name = combo.split("+")
        codes = [self.keycode({"ctrl": "Control_L", "shift": "Shift_L", "alt": "Alt_L"}[m])[0] for m in mods]
        code, shifted = self.keycode(name)
        if shifted and "shift" not in mods:
            codes.append(self.keycode("Shift_L")[0])
        for c in codes:
            xtest.fake_input(self.d, X.KeyPress, c)
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        for c in reversed(codes):
            xtest.fake_input(self.d, X.KeyRelease, c)
        self.d.flush()

    CHAR_KEYS = {"$": "dollar", "+": "plus", "-": "minus", ".": "period", ",": "comma", "<": "less",
                 ">": "greater", "/": "slash", "&": "ampersand", ";": "semicolon", "%": "percent",
                 "'": "apostrophe", "[": "bracketleft", "]": "bracketright"}

    def type_text(self, text):
        for c in text:
            self.key(self.CHAR_KEYS.get(c, "space" if c == " " else c))

    def click_at(self, x, y):
        ox, oy = self.origin
        xtest.fake_input(self.d, X.MotionNotify, x=ox + x, y=oy + y)
        xtest.fake_input(self.d, X.ButtonPress, 1)
        xtest.fake_input(self.d, X.ButtonRelease, 1)
        self.d.flush()

    def click(self, name):
        x, y, w, h = self.layout["controls"][name]
        self.click_at(x + w // 2, y + h // 2)

    @property
    def origin(self):
        t = self.main.translate_coords(self.root, 0, 0)
        return -t.x, -t.y

    # -- the clipboard, through xclip --
    def own_clipboard(self, data):
        if self.clip and self.clip.poll() is None:
            self.clip.kill()
            self.clip.wait()
        self.clip = subprocess.Popen(["xclip", "-selection", "clipboard", "-i", "-quiet"],
                                     stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.clip.stdin.write(data.encode())
        self.clip.stdin.close()
        deadline = time.time() + 10
        while self.read_clipboard() != data:
            if time.time() > deadline:
                raise Failure("could not take the clipboard")
            time.sleep(0.01)

    def read_clipboard(self):
        r = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, timeout=10)
        return r.stdout.decode("utf-8", "replace") if r.returncode == 0 else None

    def copy(self, keys):
        """Press keys that copy, and return what arrived (None: nothing)."""
        marker = "monkey-marker-%d" % self.ping_serial
        self.own_clipboard(marker)
        self.key(keys)
        self.sync()
        got = self.read_clipboard()
        return None if got == marker else got


# --- the monkey ----------------------------------------------------------------

class Monkey:
    def __init__(self, s, rng):
        self.s = s
        self.rng = rng
        self.layout = s.layout
        self.focus = self.layout["operands"][0]
        self.counts = {}
        self.boxes_seen = 0
        self.verbose = False
        self.slowest_paste = 0.0

    def note(self, what):
        self.counts[what] = self.counts.get(what, 0) + 1
        if self.verbose:
            print("  %s (focus %s)" % (what, self.focus), flush=True)

    def settle(self):
        """After any action: the window answers, and any error box is read,
        checked and dismissed, and the window has the keyboard again."""
        self.s.sync()
        boxes = self.s.boxes()
        if not boxes:
            # A box comes up inside the click's handler, so it is there by the
            # second ping; one more round costs little and covers a slow start.
            time.sleep(0.01)
            self.s.ping()
            boxes = self.s.boxes()
        if not boxes:
            return None
        if len(boxes) > 1:
            raise Failure("%d error boxes at once" % len(boxes))
        box = boxes[0]
        # Owned by the main window, so the keyboard has somewhere to go back to.
        owner = box.get_wm_transient_for()
        if owner is None or owner.id != self.s.main.id:
            raise Failure("an error box not owned by the main window (WM_TRANSIENT_FOR %s)"
                          % (hex(owner.id) if owner else "missing"))
        self.s.wait_focus(box, "while its error box is up")
        copied = self.s.copy("ctrl+c")
        if copied is None:
            raise Failure("Ctrl+C copied nothing from the error box")
        rule = "---------------------------\n"
        head = rule + self.s.program + "\n" + rule
        tail = "\n" + rule + "OK   \n" + rule
        if not (copied.startswith(head) and copied.endswith(tail)):
            raise Failure("error box copied in an unexpected form: %r" % copied[:300])
        message = copied[len(head):-len(tail)]
        check_message(message)
        if self.verbose:
            print("  box: %r" % message[:120], flush=True)
        self.boxes_seen += 1
        self.s.key("Return")
        self.s.wait_for(lambda: not self.s.boxes(), 5, "the error box to close on Enter")
        self.s.wait_focus(self.s.main, "after its error box closed")
        self.s.ping()
        return message

    def tab(self, back):
        order = self.layout["tab_order"]
        i = order.index(self.focus)
        self.focus = order[(i + (-1 if back else 1)) % len(order)]
        self.s.key("shift+Tab" if back else "Tab")

    def click_edit(self, name=None):
        name = name or self.rng.choice(sorted(EDITS))
        self.s.click(name)
        self.focus = name

    def put_text(self):
        text, typable = random_text(self.rng)
        # Type straight into the focused box only when the text has no blank: a
        # blank would press a button if the focus were on one.
        if not (self.focus in EDITS and typable and self.rng.random() < 0.5):
            self.click_edit()
        if self.rng.random() < 0.7:
            self.s.key("ctrl+a")
        if typable:
            self.s.type_text(text)
        else:
            self.paste(text)

    def paste(self, text):
        self.s.own_clipboard(text)
        self.s.key("ctrl+v")

    def choose_operator(self, index):
        self.s.click_at(*self.layout["items"][index])
        self.focus = self.layout["group"]

    def press(self, name):
        self.s.click(name)
        self.focus = name

    def burst(self):
        """Enter many times with no delay on the calculate button."""
        self.press(self.layout["calc"])
        self.settle()
        for _ in range(self.rng.randint(3, 12)):
            self.s.key("Return")

    def action(self):
        r = self.rng.random()
        if r < 0.14:
            self.note("tab")
            self.tab(back=False)
        elif r < 0.22:
            self.note("shift+tab")
            self.tab(back=True)
        elif r < 0.32:
            self.note("click")
            self.click_edit()
        elif r < 0.62:
            self.note("text")
            self.put_text()
        elif r < 0.63:
            self.note("100 KB paste")
            self.click_edit()
            self.paste(long_text(self.rng))
            started = time.time()
            self.s.sync()
            self.slowest_paste = max(self.slowest_paste, time.time() - started)
        elif r < 0.72:
            self.note("operator")
            self.choose_operator(self.rng.randrange(2))
        elif r < 0.93:
            self.note("calculate")
            self.press(self.layout["calc"])
        elif r < 0.97:
            self.note("clear" if self.layout["clear"] else "calculate")
            self.press(self.layout["clear"] or self.layout["calc"])
        elif r < 0.985:
            self.note("burst")
            self.burst()
        else:
            self.note("calculate")
            self.press(self.layout["calc"])
        self.settle()

    # -- a known calculation, read back --
    def known_operands(self):
        """Small proper fractions with positive parts, whose display reads one
        way only; never a divisor of 0."""
        rng = self.rng

        def operand(least_whole):
            den = rng.randint(1, 12)
            return rng.randint(least_whole, 30), rng.randint(0, den - 1), den

        op = rng.randrange(2)
        return operand(0), op, operand(1 if self.s.program == "mixprod" and op == 1 else 0)

    def value(self, m):
        whole, num, den = m
        if self.s.program == "mixprod" and (num == 0 or den == 0):
            return fractions.Fraction(whole)
        return whole + fractions.Fraction(num, den)

    def read_box(self, name):
        self.click_edit(name)
        self.s.key("ctrl+a")
        return self.s.copy("ctrl+c") or ""

    def known_calculation(self):
        f, op, b = self.known_operands()
        for name, v in zip(self.layout["operands"], f + b):
            self.click_edit(name)
            self.s.key("ctrl+a")
            self.s.type_text(str(v))
        self.choose_operator(op)
        self.press(self.layout["calc"])
        message = self.settle()
        x, y = self.value(f), self.value(b)
        if self.s.program == "mixsum":
            exact = x + y if op == 0 else x - y
        else:
            exact = x * y if op == 0 else x / y
        sign = ("+", "-") if self.s.program == "mixsum" else ("*", "/")
        what = "%d %d/%d %s %d %d/%d" % (f + (sign[op],) + b)
        if message is not None:
            raise Failure("%s brought up an error box: %s" % (what, message))
        texts = [self.read_box(n) for n in self.layout["answers"]]
        try:
            whole, num, den = [int(t) if t else 0 for t in texts]
        except ValueError:
            raise Failure("%s: answer boxes hold %r" % (what, texts))
        shown = fractions.Fraction(whole) + (fractions.Fraction(num, den) if den else 0)
        if self.verbose:
            print("  %s = %s, shown as %r" % (what, exact, texts), flush=True)
        if shown != exact:
            raise Failure("%s gave %r, worth %s; expected %s" % (what, texts, shown, exact))
        self.note("known calculation")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", choices=sorted(PROGRAMS))
    parser.add_argument("exe")
    parser.add_argument("--actions", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--verbose", action="store_true", help="print every action and box")
    args = parser.parse_args()
    for tool in ("Xvfb", "xrdb", "xclip"):
        if not shutil.which(tool):
            print("FAIL: %s not found (packages: xvfb x11-xserver-utils xclip)" % tool, file=sys.stderr)
            return 1
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(2**32)
    print("monkey: %s, %d actions, seed %d (replay: --seed %d)" % (args.program, args.actions, seed, seed),
          flush=True)
    rng = random.Random(seed)
    work = tempfile.mkdtemp()
    s = Session(args.program, args.exe, work)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(2))
    started = time.time()
    done = 0
    try:
        s.start()
        m = Monkey(s, rng)
        m.verbose = args.verbose
        for done in range(1, args.actions + 1):
            m.action()
            if done % 20 == 0:
                m.known_calculation()
        s.check_log()
        s.close_program()
    except Failure as e:
        print("FAIL after %d actions (seed %d): %s" % (done, seed, e), file=sys.stderr)
        try:
            s.check_alive()
            s.check_log()
        except Failure as more:
            print(more, file=sys.stderr)
        return 1
    finally:
        s.stop()
        shutil.rmtree(work, ignore_errors=True)
    print("PASS: %s, %d actions in %.0f s, %d error boxes read, slowest 100 KB paste %.1f s; %s"
          % (args.program, args.actions, time.time() - started, m.boxes_seen, m.slowest_paste,
             ", ".join("%s %d" % kv for kv in sorted(m.counts.items()))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
