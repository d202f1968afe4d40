#!/bin/bash
# SPDX-License-Identifier: MIT
# End-to-end screen reader test: the real program read by the real Orca, on a
# private Xvfb with its own session bus and accessibility bus. Orca runs with
# no speech synthesizer: what it would say is what its debug log records as
# SPEECH OUTPUT, and that is what is checked. After a calculation (and after
# Clear!), the answer is said once, and the focus stays on the button; an
# edit by hand in a box is heard as in a stock line edit.
# Usage: orca_test.sh mixsum|mixprod EXECUTABLE
set -euo pipefail
[[ $# == 2 ]] || { echo "usage: $0 mixsum|mixprod EXECUTABLE" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)

if [[ -z ${ORCA_TEST_OWN_BUS:-} ]]; then
  command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session not found (package dbus-bin)" >&2; exit 1; }
  ORCA_TEST_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
unset ORCA_TEST_OWN_BUS

case_name=$1 exe=$2
source "$here/x11lib.sh"

[[ -x /usr/bin/orca ]] || fail "orca not found (package orca)"
# Orca will not start beside another Orca of the same user.
if pgrep -u "$(id -u)" -x orca >/dev/null; then
  fail "another Orca of this user is running: $(pgrep -a -u "$(id -u)" -x orca)"
fi

orca_pid=''
_orca_gone() { ! running "$orca_pid"; }
stop_orca() {
  [[ -n $orca_pid ]] || return 0
  # Orca's own shutdown can hang without a desktop; it has a moment, then goes.
  kill "$orca_pid" 2>/dev/null || true
  poll 2 _orca_gone || { kill -9 "$orca_pid" 2>/dev/null; poll 5 _orca_gone || true; }
  orca_pid=''
}
log=$work/orca.log
# ORCA_TEST_LOG=FILE keeps Orca's debug log there.
trap 'stop_orca; [[ -z ${ORCA_TEST_LOG:-} ]] || cp "$log" "$ORCA_TEST_LOG" 2>/dev/null || true; cleanup' EXIT

start_xvfb
# Orca's settings and caches in the test's own folders, never the caller's.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME" "$work/prefs"
start_a11y_bus

# Speech on, but no speech server: Orca still logs every utterance.
cat >"$work/prefs/user-settings.conf" <<'JSON'
{"general": {"enableSpeech": true, "speechServerFactory": "", "enableBraille": false},
 "profiles": {"default": {"profile": ["Default", "default"]}},
 "pronunciations": {}, "keybindings": {}}
JSON
"$python" "$here/orca_logged.py" "$log" --user-prefs "$work/prefs" >"$work/orca.out" 2>&1 &
orca_pid=$!
# Out of the shell's job table: it is stopped by its id, and its end, by kill
# -9 if need be, is no job report.
disown "$orca_pid"

# Shows what Orca said; it never fails, so that the failure after it is told.
orca_log() { { grep -a 'SPEECH OUTPUT' "$log" | sed 's/^/  | /' >&2; sed 's/^/  | /' "$work/orca.out" >&2; } || true; }
# said_since LINE TEXT: how often Orca said exactly TEXT after log line LINE.
said_since() { tail -n "+$(($1 + 1))" "$log" 2>/dev/null | grep -acF "SPEECH OUTPUT: '$2'" || true; }
_said() { running "$orca_pid" || { orca_log; fail "Orca died"; }; (($(said_since "$1" "$2") > 0)); }
# Orca is Python, and on a busy machine slow to start and to answer: the
# waits are for what it says, their limits only for an Orca that never does.
said_limit=30
# wait_said LINE TEXT WHAT [SECONDS]: Orca says TEXT after LINE in time.
wait_said() { poll "${4:-$said_limit}" _said "$1" "$2" || { orca_log; fail "$3: Orca never said '$2'"; }; }
# wait_said_either LINE TEXT OTHER WHAT: Orca says TEXT or OTHER after LINE in time.
_said_either() { _said "$1" "$2" || _said "$1" "$3"; }
wait_said_either() { poll "$said_limit" _said_either "$1" "$2" "$3" || { orca_log; fail "$4: Orca said neither '$2' nor '$3'"; }; }
mark() { wc -l <"$log"; }
# The object Orca takes as having the focus, after everything so far, as
# "ROLE | NAME": Orca 43 logs it as [ROLE | NAME] after each event, Orca 48 as
# [ROLE: 'NAME'] where it changes.
locus() {
  grep -a -e 'EVENT MANAGER: locusOfFocus:' -e 'FOCUS MANAGER: Changing locus of focus from' "$log" | tail -n 1 |
    sed -E -e 's/.*EVENT MANAGER: locusOfFocus: \[([^]|]*) \| ([^]]*)\].*/\1 | \2/' \
      -e "s/.*FOCUS MANAGER: Changing locus of focus from .* to \[([^]:]*): '(.*)'\]\. Notify:.*/\1 | \2/"
}
# What Orca's releases say (or log) differently of the same thing, by its
# release: 43 on Debian 12, 48 on Debian 13.
orca_release=$("$python" -c 'from orca import orca_platform; print(orca_platform.version.split(".")[0])') || true
[[ $orca_release =~ ^[0-9]+$ ]] || fail "Orca names no release: '$orca_release'"
# echoed KEY: how Orca logs its echo of a key: with the key's locking state
# after a space, here none ("2 "), in Orca 43; stripped ("2") in Orca 48.
if ((orca_release >= 48)); then echoed() { echo "$1"; }; else echoed() { echo "$1 "; }; fi
# What Orca says of a character typed over a selection: Orca 43 that the
# selection was deleted; Orca 48 takes the deletion for the typing and says
# the text is no longer selected.
if ((orca_release >= 48)); then typed_over='Text unselected.'; else typed_over='Selection deleted.'; fi
# Orca says (and logs) a control's role in AT-SPI's words for it: a push
# button is a "push button" in AT-SPI 2.46 (Orca 43), a "button" in 2.56
# (Orca 48).
button=$("$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi
print(Atspi.role_get_name(Atspi.Role.PUSH_BUTTON))') || fail "AT-SPI has no name for a push button"
[[ -n $button ]] || fail "AT-SPI has no name for a push button"

# wait_locus_left OBJECT WHAT: Orca takes the focus to be elsewhere than
# OBJECT ("ROLE | NAME").
_locus_left() { running "$orca_pid" || { orca_log; fail "Orca died"; }; [[ -n $(locus) && $(locus) != "$1" ]]; }
wait_locus_left() { poll "$said_limit" _locus_left "$1" || { orca_log; fail "$2: Orca's focus stayed on $1"; }; }

# Orca 48 alone takes some 6 s to start, and more on a busy machine.
wait_said 0 'Screen reader on.' "Orca start" 90

case $case_name in
  mixsum)
    regex='^QuorbelVantrelVer' first='1つ目の数の整数部 text.'
    calc_name=計算 calc_at=(272 120 115 33) first_box=(16 48 41 23)
    # 1 2/3 + 0 1/4: five Tabs from the last box pass the answer and 閉じる.
    values=(1 2 3 "" 0 1 4) to_calc=5
    phrase='答え 1 と 12 分の 11'
    ;;
  mixprod)
    regex='^Vantrel For ' first='1つ目の数の整数部 text.'
    calc_name='Calculate（計算）'
    # 1 1/2 x 2 1/3, then past the operator group.
    values=(1 1 2 2 1 3) to_calc=2
    phrase='答え 3 と 2 分の 1'
    ;;
  *) fail "unknown case '$case_name'" ;;
esac

start_app "$exe"
find_window "$regex"
main=$win
wait_focus "$main"
# The box's name and "selected", without its "0": Orca 43 says the same of a
# stock QLineEdit focused and selected before its window is shown. It speaks
# a line only where the text's attribute runs cover it, and Qt 6.4's bridge
# reports the run at offset 0 as empty (0-0); on a later Tab the value comes
# from the selection that entering the box makes.
wait_said 0 "$first" "window opened"

type_fields "${values[@]}"
at=$(mark)
for ((i = 0; i < to_calc; i++)); do xdotool key Tab; done
wait_said "$at" "$calc_name $button." "Tab to the calculate button"

# check_once LINE WHAT PHRASE CONTROL: since LINE, Orca has said PHRASE exactly
# once, and not again when the focus leaves the button CONTROL and comes back
# to it.
check_once() {
  local at=$1 what=$2 expected=$3 control=$4
  wait_said "$at" "$expected" "$what"
  # Whatever Orca is still to say about the press has come by the time it
  # has followed a Tab away from the button and spoken the way back to it.
  local back; back=$(mark)
  xdotool key Tab
  wait_locus_left "$button | $control" "$what, a Tab away"
  xdotool key shift+Tab
  wait_said "$back" "$control $button." "$what, back on the button"
  local n; n=$(said_since "$at" "$expected")
  ((n == 1)) || { orca_log; fail "$what: Orca said '$expected' $n times, not once"; }
}
at=$(mark)
xdotool key space
wait_said "$at" "$phrase" "Space on $calc_name"
[[ $(locus) == "$button | $calc_name" ]] || { orca_log; fail "Space on $calc_name: the focus moved to $(locus)"; }
check_once "$at" "Space on $calc_name" "$phrase" "$calc_name"

case $case_name in
  mixsum)
    # Started with the mouse from a box: the focus goes to the button with the
    # click, and the answer is said from there. 2 2/3 + 0 1/4 = 2 11/12.
    click "$main" "${first_box[@]}"
    at=$(mark)
    xdotool key ctrl+a
    xdotool type 2
    wait_said "$at" "$(echoed 2)" "typing into the first box"
    # Each edit by hand is heard as in any line edit: the digit that Backspace
    # removed, the one that Delete leaves under the cursor, and typing over a
    # selection.
    xdotool type 3
    wait_said "$at" "$(echoed 3)" "typing a second digit"
    at=$(mark)
    xdotool key BackSpace
    wait_said "$at" "$(echoed backspace)" "Backspace after 23"
    wait_said "$at" '3' "Backspace after 23"
    xdotool type 45
    wait_said "$at" "$(echoed 5)" "typing 45"
    xdotool key Home
    wait_said "$at" '2' "Home in 245"
    at=$(mark)
    xdotool key Delete
    wait_said "$at" '4' "Delete before 245"
    at=$(mark)
    xdotool key ctrl+a
    # Orca 43 names a selection of the whole text either way, depending on
    # whether it has taken the key as its select-all command when the
    # selection event comes (seen both ways, the same box, the same keys).
    wait_said_either "$at" 'selected' 'entire document selected' "Ctrl+A"
    at=$(mark)
    xdotool type 7
    wait_said "$at" "$typed_over" "typing over the selection"
    at=$(mark)
    xdotool key ctrl+a
    xdotool type 2
    wait_said "$at" "$(echoed 2)" "typing 2 over 7"
    at=$(mark)
    click "$main" "${calc_at[@]}"
    wait_said "$at" '答え 2 と 12 分の 11' "click on $calc_name"
    [[ $(locus) == "$button | $calc_name" ]] || { orca_log; fail "click on $calc_name: the focus is on $(locus)"; }
    check_once "$at" "click on $calc_name" '答え 2 と 12 分の 11' "$calc_name"
    ;;
  mixprod)
    clear_name='Clear（すべて 0 に戻す）'
    at=$(mark)
    for i in 1 2 3 4 5; do xdotool key Tab; done
    wait_said "$at" "$clear_name $button." "Tab to Clear!"
    at=$(mark)
    xdotool key space
    wait_said "$at" '答え 0' "Space on Clear!"
    [[ $(locus) == "$button | $clear_name" ]] || { orca_log; fail "Space on Clear!: the focus moved to $(locus)"; }
    check_once "$at" "Space on Clear!" '答え 0' "$clear_name"
    ;;
esac

xdotool key alt+c
expect_exit 10
echo "PASS: $case_name"
