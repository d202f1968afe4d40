#!/bin/bash
# End-to-end test under a real window manager (openbox): the frame plus the
# client area make up the designed outer size, the frame is centred, and the
# close box ends the program cleanly.
# Usage: x11_wm_test.sh mixsum|mixprod EXECUTABLE
set -euo pipefail
[[ $# == 2 ]] || { echo "usage: $0 mixsum|mixprod EXECUTABLE" >&2; exit 2; }
case_name=$1 exe=$2
source "$(dirname "$0")/x11lib.sh"
for tool in openbox wmctrl; do
  command -v "$tool" >/dev/null || fail "$tool not found (packages: openbox wmctrl)"
done

# The regexes stay ASCII: xdotool matches by the C library's locale.
case $case_name in
  mixsum) regex='^QuorbelVantrelVer' outer_w=488 outer_h=193 ;;
  mixprod) regex='^Vantrel For ' outer_w=401 outer_h=198 ;;
  *) fail "unknown case '$case_name'" ;;
esac

_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_wm() {
  # A private config home, so only the packaged rc.xml applies; no session
  # manager to talk to.
  XDG_CONFIG_HOME="$work/wm" openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  poll 15 _wm_ready || fail "openbox did not start: $(cat "$work/wm.log")"
}

# _frame WINDOW: set l r t b (frame extents) and x y w h (client area, absolute).
_frame() {
  local ext info
  ext=$(xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null) || return 1
  [[ $ext =~ =\ *([0-9]+),\ *([0-9]+),\ *([0-9]+),\ *([0-9]+) ]] || return 1
  l=${BASH_REMATCH[1]} r=${BASH_REMATCH[2]} t=${BASH_REMATCH[3]} b=${BASH_REMATCH[4]}
  info=$(xwininfo -id "$1") || return 1
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
}
_framed() { _frame "$1"; }
# The outer box is the client area grown by the extents; centred within a
# pixel, as how the odd half pixel rounds is the WM's and Qt's business.
_outer_ok() {
  running "$app_pid" || { app_log; fail "program died while being framed"; }
  _frame "$1" || return 1
  ow=$((w + l + r)) oh=$((h + t + b)) ox=$((x - l)) oy=$((y - t))
  local dx=$((2 * ox - (1280 - ow))) dy=$((2 * oy - (1024 - oh)))
  ((ow == outer_w && oh == outer_h && dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2))
}

start_xvfb
start_wm
start_app "$exe"
find_window "$regex"
main=$win
ow=? oh=? ox=? oy=?
poll 15 _framed "$main" || fail "window $main was never framed (no _NET_FRAME_EXTENTS)"
# The program fits its client area to the frame once it knows the frame.
poll 10 _outer_ok "$main" ||
  fail "outer box ${ow}x$oh at $ox,$oy (frame $l,$r,$t,$b), expected ${outer_w}x$outer_h centred"

# The close box: wmctrl asks the WM, which sends WM_DELETE_WINDOW.
wmctrl -i -c "$(printf 0x%x "$main")" || fail "wmctrl could not close window $main"
expect_exit 10
echo "PASS: $case_name under openbox (outer ${ow}x$oh at $ox,$oy)"
