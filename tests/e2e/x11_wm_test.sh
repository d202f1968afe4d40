#!/bin/bash
# SPDX-License-Identifier: MIT
# End-to-end test under a real window manager (openbox) at a given Xft.dpi:
# the frame plus the client area make up the outer size the form asks for on
# that screen, the frame is centred, a screenshot shows the answer boxes inside
# the window, and the close box ends the program cleanly.
# Usage: x11_wm_test.sh mixsum|mixprod EXECUTABLE [DPI]   (DPI 96, 120, 144 or 192)
set -euo pipefail
[[ $# == 2 || $# == 3 ]] || { echo "usage: $0 mixsum|mixprod EXECUTABLE [DPI]" >&2; exit 2; }
case_name=$1 exe=$2 dpi=${3:-120}
source "$(dirname "$0")/x11lib.sh"
for tool in openbox wmctrl; do
  command -v "$tool" >/dev/null || fail "$tool not found (packages: openbox wmctrl)"
done
"$python" -c 'import Xlib' 2>/dev/null || fail "$python cannot load Xlib (package: python3-xlib)"

# The regexes stay ASCII: xdotool matches by the C library's locale.
case $case_name in
  mixsum) regex='^QuorbelVantrelVer' ;;
  mixprod) regex='^Vantrel For ' ;;
  *) fail "unknown case '$case_name'" ;;
esac
# The stored outer size; bar: the answer's fraction bar, box: the answer's
# denominator box, both "X Y W H" as designed (120 dpi, 15-pixel text).
ui_size "$case_name"
ui_rect "$case_name" Shape3
bar=$rect
ui_rect "$case_name" edtBunboA
box=$rect
# measured: the height of the form's text in logical pixels (VL PGothic's cell
# is as high as its pixel size, 15 * dpi / 120); dpr: the device-pixel ratio
# Qt picks (whole ratios only, so 144 dpi stays at ratio 1).
case $dpi in
  96) measured=12 dpr=1 ;;
  120) measured=15 dpr=1 ;;
  144) measured=18 dpr=1 ;;
  192) measured=12 dpr=2 ;;
  *) fail "no expectations for $dpi dpi" ;;
esac

_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_wm() {
  # A private config home, so only the packaged rc.xml applies; no session
  # manager to talk to.
  XDG_CONFIG_HOME="$work/wm" openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  poll 60 _wm_ready || fail "openbox did not start: $(cat "$work/wm.log")"
}

# _frame WINDOW: set l r t b (frame extents) and x y w h (client area, absolute),
# all in device pixels.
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

# expected_outer STORED FRAME_A FRAME_B: the outer size along one axis in
# device pixels. The stored size is the outer one; where the text grows beyond
# the design's 15 pixels, the client area (stored size less the frame, in
# logical pixels) grows with it, so the controls keep their margins.
expected_outer() {
  awk -v s="$1" -v a="$2" -v b="$3" -v m="$measured" -v d="$dpr" 'BEGIN {
    f = (a + b) / d
    c = m > 15 ? int((s - f) * m / 15 + 0.5) : s - f
    printf "%d", c * d + a + b + 0.5 }'
}

# The outer box is the client area grown by the extents; centred within a
# logical pixel, as how the odd half pixel rounds is the WM's and Qt's
# business. Qt sizes the client in whole logical pixels after rounding each
# side of the frame to whole logical pixels, which may be off by up to half a
# logical pixel per side; the centring is off by half of that.
tolerance=$((2 * (dpr / 2))) off_centre=$((2 * dpr + 2 * (dpr / 2)))
_outer_ok() {
  running "$app_pid" || { app_log; fail "program died while being framed"; }
  _frame "$1" || return 1
  ow=$((w + l + r)) oh=$((h + t + b)) ox=$((x - l)) oy=$((y - t))
  want_w=$(expected_outer "$outer_w" "$l" "$r") want_h=$(expected_outer "$outer_h" "$t" "$b")
  local dx=$((2 * ox - (1280 - ow))) dy=$((2 * oy - (1024 - oh)))
  ((ow - want_w <= tolerance && want_w - ow <= tolerance &&
    oh - want_h <= tolerance && want_h - oh <= tolerance &&
    dx >= -off_centre && dx <= off_centre && dy >= -off_centre && dy <= off_centre))
}

# scale_edge V: a design coordinate in logical pixels at the measured text height.
scale_edge() { echo $(((2 * $1 * measured + 15) / 30)); }
# scale_rect "X Y W H": set sx sy sw sh, the rect in device pixels within the
# client area. Edges scale one by one; a control is never scaled away.
scale_rect() {
  local rx ry rw rh x0 y0 x1 y1
  read -r rx ry rw rh <<<"$1"
  x0=$(scale_edge "$rx") x1=$(scale_edge $((rx + rw)))
  y0=$(scale_edge "$ry") y1=$(scale_edge $((ry + rh)))
  ((rw < 1 || x1 > x0)) || x1=$((x0 + 1))
  ((rh < 1 || y1 > y0)) || y1=$((y0 + 1))
  sx=$((x0 * dpr)) sy=$((y0 * dpr)) sw=$(((x1 - x0) * dpr)) sh=$(((y1 - y0) * dpr))
}
# _region maxima|minima X Y W H: the largest or smallest channel value (0 to 1)
# in a region of the screenshot.
_region() {
  shot region "$work/shot.png" "$@"
}
# _pixels_ok: the form's background fills the client area's corner, the bar is
# black and the box is white where they belong, all inside the client area.
_pixels_ok() {
  shot grab "$work/shot.png" || return 1
  why="form background missing at the client's corner"
  awk -v v="$(_region maxima $((x + 2)) $((y + 2)) 1 1)" 'BEGIN { exit !(v > 0.5) }' || return 1
  scale_rect "$bar"
  why="bar at $sx,$sy ${sw}x$sh in the client at $x,$y (${w}x$h)"
  ((sx + sw <= w && sy + sh <= h)) || return 1
  awk -v v="$(_region maxima $((x + sx)) $((y + sy)) "$sw" "$sh")" 'BEGIN { exit !(v < 0.1) }' || return 1
  scale_rect "$box"
  # inside the box's frame, right of any text, below its top border
  local px=$((sx + sw - 5 * dpr)) py=$((sy + 5 * dpr))
  why="answer box inside at $px,$py in the client at $x,$y (${w}x$h)"
  ((px < w && py < h)) || return 1
  awk -v v="$(_region minima $((x + px)) $((y + py)) 1 1)" 'BEGIN { exit !(v > 0.95) }'
}

start_xvfb "$dpi"
start_wm
start_app "$exe"
find_window "$regex"
main=$win
ow=? oh=? ox=? oy=? want_w=? want_h=?
poll 60 _framed "$main" || fail "window $main was never framed (no _NET_FRAME_EXTENTS)"
# The program fits its client area to the frame once it knows the frame.
poll 30 _outer_ok "$main" ||
  fail "$dpi dpi: outer box ${ow}x$oh at $ox,$oy (frame $l,$r,$t,$b), expected ${want_w}x$want_h centred"
why=''
poll 30 _pixels_ok || {
  # kept in the working directory for a look
  cp "$work/shot.png" "x11_wm_${case_name}_${dpi}dpi.png" 2>/dev/null || true
  fail "$dpi dpi: screenshot: $why (see x11_wm_${case_name}_${dpi}dpi.png)"
}

# The close box: wmctrl asks the WM, which sends WM_DELETE_WINDOW.
wmctrl -i -c "$(printf 0x%x "$main")" || fail "wmctrl could not close window $main"
expect_exit 10
echo "PASS: $case_name under openbox at $dpi dpi (outer ${ow}x$oh at $ox,$oy)"
