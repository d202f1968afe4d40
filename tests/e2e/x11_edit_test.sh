#!/bin/bash
# SPDX-License-Identifier: MIT
# What only X has, compared with a stock QLineEdit: the primary selection
# pasted by a middle click and by Ctrl+Shift+Insert (and the clipboard by
# Shift+Insert beside it), a short text and one
# longer than a box takes in QLineEdit's own steps, then undone and redone;
# and the text changes a screen reader hears through AT-SPI for each edit by
# hand.
# The probe shows an edit box above a stock QLineEdit; each step is made in the
# box, then the same in the stock one, and both must show the same text,
# cursor and selection after every step.
# Usage: x11_edit_test.sh EDIT_PROBE
set -euo pipefail
[[ $# == 1 ]] || { echo "usage: $0 EDIT_PROBE" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
# Its own session bus, for the accessibility bus (see atspi_test.sh).
if [[ -z ${EDIT_TEST_OWN_BUS:-} ]]; then
  command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session not found (package dbus-bin)" >&2; exit 1; }
  EDIT_TEST_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
unset EDIT_TEST_OWN_BUS
probe=$1
source "$here/x11lib.sh"

# Where the two boxes are in the probe's window (see edit_probe.cpp), and a
# point between the second and third character of "1234" in each.
box_y=25 stock_y=75 between_x=31

out=$work/probe.out
answers() { grep -c '^history ' "$out" || true; }
# settle: the probe has reported every change of the last step. xdotool
# returns once the X server has the events; the probe takes them in order,
# so once it has answered an F11 sent after them it is done with them.
settle() {
  local before; before=$(answers)
  xdotool key F11
  poll 30 eval '(($(answers) > before))' || fail "the probe never answered F11"
}
# state WHICH: the last state reported by the box or the stock QLineEdit.
state() { grep "^$1 " "$out" | tail -n 1 | cut -d' ' -f2-; }


reset() {
  xdotool key F12
  settle
  [[ $(state box) == "1234 4 -1 0" && $(state stock) == "1234 4 -1 0" ]] ||
    fail "F12 did not reset the boxes: box '$(state box)', stock '$(state stock)'"
}

# run Y STEPS...: make each step in the control at height Y: middle (a middle
# click between the second and third character), shift+middle (the same with
# Shift held, which selects from the cursor to there first), click (a left
# click there), or keys for xdotool; print the state after each.
run() {
  local y=$1 which=$2 step; shift 2
  for step in "$@"; do
    case $step in
      middle) xdotool mousemove --window "$win" "$between_x" "$y" click 2 ;;
      shift+middle) xdotool mousemove --window "$win" "$between_x" "$y" keydown shift click 2 keyup shift ;;
      click) xdotool mousemove --window "$win" "$between_x" "$y" click 1 ;;
      *) xdotool key "$step" ;;
    esac
    settle
    echo "$step: $(state "$which")"
  done
}

# compare WHAT TEXTFILE STEPS...: the box and the stock QLineEdit after each
# step, from "1234" with the primary selection holding TEXTFILE's text.
compare() {
  local what=$1 text=$2; shift 2
  hold primary "$text"
  reset
  run "$box_y" box "$@" >"$work/box.steps"
  run "$stock_y" stock "$@" >"$work/stock.steps"
  diff "$work/stock.steps" "$work/box.steps" >"$work/diff" ||
    { sed 's/^/  | /' "$work/diff" >&2; fail "$what: the box differs from a stock QLineEdit (< stock, > box)"; }
  sed "s/^/  $what | /" "$work/box.steps"
}

start_xvfb
start_a11y_bus
"$python" "$here/atspi_events.py" >"$work/events" 2>"$work/events.err" &
events_pid=$!
trap 'stop_process "$events_pid"; cleanup' EXIT
poll 60 grep -qx ready "$work/events" || fail "the AT-SPI listener did not start: $(cat "$work/events.err")"
"$probe" >"$out" 2>"$work/probe.err" &
app_pid=$!
find_window '^edit-probe$'
wait_focus "$win"
settle

printf 56 >"$work/short"
"$python" -c "import sys; sys.stdout.write('7' * 5000)" >"$work/long"

compare "a middle click" "$work/short" middle ctrl+z ctrl+shift+z ctrl+z 9
compare "a long middle click" "$work/long" middle ctrl+z ctrl+shift+z End 8 ctrl+z ctrl+z
# The text goes in beside the selection the press made, not over it.
compare "a long middle click with Shift" "$work/long" shift+middle ctrl+z ctrl+shift+z
compare "Ctrl+Shift+Insert" "$work/short" click ctrl+shift+Insert ctrl+z ctrl+shift+z
compare "a long Ctrl+Shift+Insert" "$work/long" click ctrl+shift+Insert ctrl+z ctrl+shift+z
# Shift+Insert is the clipboard's, whatever the primary selection holds.
printf 9 >"$work/nine"
hold clipboard "$work/nine"
compare "Shift+Insert beside a long primary selection" "$work/long" click shift+Insert ctrl+z

# A long text by the middle click or by Ctrl+Shift+Insert is the box's own
# step, outside QLineEdit's history (one record per character); the stock
# box keeps it in its history.
for how in middle "click ctrl+shift+Insert"; do
  hold primary "$work/long"
  reset
  # shellcheck disable=SC2086 # the steps are words
  run "$box_y" box $how >/dev/null
  # shellcheck disable=SC2086
  run "$stock_y" stock $how >/dev/null
  xdotool key F11
  settle
  got=$(grep '^history ' "$out" | tail -n 1)
  [[ $got == "history 0 1" ]] || fail "a long paste by '$how': '$got', not 'history 0 1' (the box's own step, the stock's history)"
  echo "  a long paste by '$how': $got"
done

# What a screen reader hears of edits by hand: the same text changes from
# both, one character inserted or removed, the selection deleted.
heard() { grep "^$1 " "$work/events" | cut -d' ' -f2- || true; }
# heard_all: the listener has heard every text change so far. The probe's
# events come over one connection, in order: once the mark's change that F10
# makes has come, all before it have.
marks() { grep -c "^mark insert " "$work/events" || true; }
heard_all() {
  local before; before=$(marks)
  xdotool key F10
  poll 30 eval '(($(marks) > before))' || fail "AT-SPI never told the mark's change"
}
listen() {
  local which=$1 y=$2; shift 2
  reset
  heard_all
  local from; from=$(grep -c "^$which " "$work/events" || true)
  run "$y" "$which" "$@" >/dev/null
  heard_all
  heard "$which" | tail -n "+$((from + 1))" >"$work/$which.heard"
}
hand=(click End 5 6 BackSpace Left Delete ctrl+a 7 ctrl+z)
listen box "$box_y" "${hand[@]}"
listen stock "$stock_y" "${hand[@]}"
diff "$work/stock.heard" "$work/box.heard" >"$work/diff" ||
  { sed 's/^/  | /' "$work/diff" >&2; fail "a screen reader hears the box's edits otherwise than a stock QLineEdit's (< stock, > box)"; }
sed 's/^/  heard | /' "$work/box.heard"
grep -qx "delete 5+1 '6'" "$work/box.heard" || fail "Backspace after 123456 was not heard as the 6 deleted"
grep -qx "delete 0+4 '1234'" "$work/box.heard" || fail "typing over the selection was not heard as it deleted"

# Not both doing nothing: the text goes in where the click puts the cursor,
# and undo takes it out and puts the cursor back.
hold primary "$work/short"
reset
run "$box_y" box click middle ctrl+z >"$work/box.steps"
at=$(sed -n 1p "$work/box.steps" | cut -d' ' -f3)
t=1234 inserted="${t:0:at}56${t:at}"
expected=("click: 1234 $at -1 0" "middle: $inserted $((at + 2)) -1 0" "ctrl+z: 1234 $at -1 0")
for i in 0 1 2; do
  got=$(sed -n "$((i + 1))p" "$work/box.steps")
  [[ $got == "${expected[i]}" ]] || fail "after a click at character $at: '$got', expected '${expected[i]}'"
done
((at > 0 && at < 4)) || fail "the click landed at $at, not inside 1234"

echo "PASS: edit boxes on X"
