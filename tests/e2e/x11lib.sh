# SPDX-License-Identifier: MIT
# Helpers shared by the X11 end-to-end tests and the screenshot script:
# a private Xvfb (at 120 dpi unless told otherwise) and clipboard reads, on top
# of testlib.sh.
# Sourced, not run.

source "$(dirname "${BASH_SOURCE[0]}")/testlib.sh"

for tool in Xvfb xrdb xdotool xclip xprop xwininfo ps; do
  command -v "$tool" >/dev/null ||
    fail "$tool not found (packages: xvfb x11-xserver-utils xdotool xclip x11-utils procps)"
done

# Where the controls are: the programs' Qt Designer forms, in design pixels
# (120 dpi, 15-pixel text), so that a control moved in Designer moves here too.
_sources=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
ui_layout() { "$python" "$_sources/tests/support/ui_layout.py" "$_sources/$1/Fmain.ui" "${@:2}"; }
# ui_rect PROGRAM NAME: set rect to the control's "X Y W H" in its form.
ui_rect() { rect=$(ui_layout "$1" rect "$2") || fail "no control $2 in $1's form"; }
# ui_size PROGRAM: set outer_w and outer_h to the form's stored outer size.
ui_size() {
  local size
  size=$(ui_layout "$1" size) || fail "no stored size in $1's form"
  read -r outer_w outer_h <<<"$size"
}

# Each wait below is for a condition; its limit is generous, for a busy
# machine, and only a fault waits it out.

# start_xvfb [DPI]
start_xvfb() {
  local dpi=${1:-120}
  # -noreset: otherwise the server resets when its last client disconnects,
  # which drops the Xft.dpi resource set below before the program reads it.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  poll 60 grep -qs '^[0-9][0-9]*$' "$work/display" ||
    fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(cat "$work/display")"
  unset WAYLAND_DISPLAY QT_FONT_DPI QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
    QT_ENABLE_HIGHDPI_SCALING QT_USE_PHYSICAL_DPI
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"
  # Qt 6.4 ignores the server's -dpi and takes the logical DPI from Xft.dpi;
  # the forms are designed for 120.
  echo "Xft.dpi: $dpi" | xrdb -nocpp -merge || fail "xrdb failed"
}

# start_app EXE: app_pid is set.
start_app() {
  "$1" >"$work/app.log" 2>&1 &
  app_pid=$!
}

app_log() { sed 's/^/  | /' "$work/app.log" >&2; }
# app_state: the program's threads and child processes, each with where it
# waits in the kernel: what a hang leaves to read.
app_state() {
  [[ -n $app_pid ]] || return 0
  ps -L -o tid=,comm=,stat=,wchan:24= -p "$app_pid" 2>/dev/null | sed 's/^/  thread /' >&2 || true
  ps -o pid=,comm=,stat=,wchan:24= --ppid "$app_pid" 2>/dev/null | sed 's/^/  child /' >&2 || true
}

# find_window REGEX: set win to the one visible window whose title matches.
_visible() {
  running "$app_pid" || { app_log; fail "program died while waiting for '$1'"; }
  win=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) && [[ -n $win ]]
}
find_window() {
  poll 60 _visible "$1" || { app_log; app_state; fail "no window titled '$1' appeared"; }
  [[ $win != *$'\n'* ]] || fail "several windows titled '$1': $win"
}

window_gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

_has_focus() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }
# wait_focus WINDOW: keystrokes go through XTEST to the window with the X
# input focus, so they must wait until it is the expected one.
wait_focus() { poll 30 _has_focus "$1" || fail "window $1 never got the keyboard focus"; }

# hold SELECTION FILE: xclip offers FILE's text on the X selection SELECTION
# (clipboard or primary) until another client takes it or the next hold of
# the same selection ends it. Its pid is xclip_pid, or primary_pid.
_holds() { cmp -s <(xclip -o -selection "$1" 2>/dev/null) "$2"; }
hold() {
  local selection=$1 file=$2 var=xclip_pid
  if [[ $selection == primary ]]; then var=primary_pid; fi
  [[ -z ${!var} ]] || stop_process "${!var}"
  xclip -selection "$selection" -i -quiet <"$file" >/dev/null 2>&1 &
  printf -v "$var" %s "$!"
  poll 30 _holds "$selection" "$file" || fail "could not take the $selection selection for $(basename "$file")"
}

# Replace the clipboard by a marker, so that a later read tells a fresh
# copy from a stale one.
marker=e2e-clipboard-marker
_clip() { xclip -o -selection clipboard 2>/dev/null; }
_clip_changed() { clip=$(_clip) && [[ $clip != "$marker" ]]; }
mark_clipboard() {
  printf %s "$marker" >"$work/marker"
  hold clipboard "$work/marker"
}

# copy_keys WHAT KEYS...: press KEYS (which should copy) and set clip to
# what arrived on the clipboard.
copy_keys() {
  local what=$1; shift
  mark_clipboard
  xdotool key "$@"
  poll 30 _clip_changed || fail "$what: nothing was copied to the clipboard"
}

# read_box WINDOW NAME X Y W H: click into a box, select and copy its text.
read_box() {
  xdotool mousemove --window "$1" $(($3 + $5 / 2)) $(($4 + $6 / 2)) click 1
  copy_keys "$2" ctrl+a ctrl+c
}

# expect_box WINDOW NAME X Y W H EXPECTED
expect_box() {
  read_box "$@"
  [[ $clip == "$7" ]] || fail "$2 shows '$clip', expected '$7'"
}

# type_fields TEXT...: type each text, pressing Tab between them; an empty
# text passes over a control.
type_fields() {
  local first=1 t
  for t in "$@"; do
    ((first)) || xdotool key Tab
    first=0
    [[ -z $t ]] || xdotool type --delay 20 -- "$t"
  done
}

# click WINDOW X Y W H: press and release the left button at the control's centre.
click() { xdotool mousemove --window "$1" $(($2 + $4 / 2)) $(($3 + $5 / 2)) click 1; }

# click_control WINDOW PROGRAM NAME: click a control where its form places it
# (a window at the design's 120 dpi).
click_control() { ui_rect "$2" "$3"; click "$1" $rect; }
# expect_control WINDOW PROGRAM NAME EXPECTED: the box there shows EXPECTED.
expect_control() { ui_rect "$2" "$3"; expect_box "$1" "$3" $rect "$4"; }

_exited() { ! running "$app_pid"; }
# expect_exit SECONDS: the program ends in time with status 0.
expect_exit() {
  poll "$1" _exited || fail "program still running ${1}s after closing"
  local rc=0
  wait "$app_pid" || rc=$?
  app_pid=''
  ((rc == 0)) || { app_log; fail "program exited with status $rc"; }
}

# start_a11y_bus: the accessibility bus (at-spi2-core), started from this
# test's own session bus before the program, which joins it when it sees it
# registered; the bridge is always on.
start_a11y_bus() {
  command -v dbus-send >/dev/null || fail "dbus-send not found (package dbus-bin)"
  # No dconf here: settings that the accessibility bus reads stay in memory.
  export GSETTINGS_BACKEND=memory
  # The bus launcher makes its socket in XDG_RUNTIME_DIR, else in ~/.cache,
  # where a test running alongside would share (and remove) it: it gets this
  # test's own folder.
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.UpdateActivationEnvironment "dict:string:string:XDG_RUNTIME_DIR,$XDG_RUNTIME_DIR" \
    >"$work/activation" 2>&1 || fail "cannot set the session bus's activation environment: $(cat "$work/activation")"
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >"$work/a11y-bus" 2>&1 || fail "no accessibility bus: $(cat "$work/a11y-bus") (package at-spi2-core)"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  # Only ours: an accessibility bus named by the caller's desktop is not used.
  unset AT_SPI_BUS_ADDRESS
}
