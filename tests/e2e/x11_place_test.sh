#!/bin/bash
# SPDX-License-Identifier: MIT
# End-to-end test on a bare X server (no window manager, so no frame will ever
# come): once the window has opened and settled, it is the user's. A move and a
# resize from outside stay as they are.
# Usage: x11_place_test.sh mixsum|mixprod EXECUTABLE
set -euo pipefail
[[ $# == 2 ]] || { echo "usage: $0 mixsum|mixprod EXECUTABLE" >&2; exit 2; }
case_name=$1 exe=$2
source "$(dirname "$0")/x11lib.sh"

# The regexes stay ASCII: xdotool matches by the C library's locale.
case $case_name in
  mixsum) regex='^QuorbelVantrelVer' ;;
  mixprod) regex='^Vantrel For ' ;;
  *) fail "unknown case '$case_name'" ;;
esac
ui_size "$case_name"

# _geometry WINDOW: set gx gy gw gh.
_geometry() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  eval "$(xdotool getwindowgeometry --shell "$1")" || return 1
  gx=$X gy=$Y gw=$WIDTH gh=$HEIGHT
}
# _at WINDOW X Y W H: the window has that geometry.
_at() {
  running "$app_pid" || { app_log; fail "program died"; }
  _geometry "$1" && ((gx == $2 && gy == $3 && gw == $4 && gh == $5))
}
# expect_kept WINDOW X Y W H WHAT: the window reaches the geometry, and still
# has it a second later (after any placing of the program's own).
expect_kept() {
  local win=$1 what=$6
  shift
  poll 30 _at "$win" "${@:1:4}" || fail "$what: window at $gx,$gy ${gw}x$gh, expected $1,$2 $3x$4"
  sleep 1
  _at "$win" "${@:1:4}" || fail "$what undone: window back at $gx,$gy ${gw}x$gh, expected $1,$2 $3x$4"
}

start_xvfb
start_app "$exe"
find_window "$regex"
main=$win
gx=? gy=? gw=? gh=?
cx=$(((1280 - outer_w) / 2)) cy=$(((1024 - outer_h) / 2))
_centred() { _geometry "$main" && ((gw == outer_w && gh == outer_h &&
  gx - cx >= -1 && gx - cx <= 1 && gy - cy >= -1 && gy - cy <= 1)); }
poll 30 _centred || fail "window at $gx,$gy ${gw}x$gh, expected ${outer_w}x$outer_h centred"
# Well past the time the program waits for a frame that never comes.
sleep 1.5
xdotool windowmove "$main" 100 80
expect_kept "$main" 100 80 "$outer_w" "$outer_h" "windowmove"
xdotool windowsize "$main" 600 300
expect_kept "$main" 100 80 600 300 "windowsize"
xdotool windowmove "$main" 300 200 windowsize "$main" 520 240
expect_kept "$main" 300 200 520 240 "windowmove and windowsize"

wait_focus "$main"
xdotool key alt+c
expect_exit 10
echo "PASS: $case_name keeps where it was moved and sized"
