#!/bin/bash
# SPDX-License-Identifier: MIT
# End-to-end test on a private Xvfb: drive the real program with the
# keyboard and mouse, read its boxes back through the clipboard.
# Usage: x11_test.sh mixsum|mixprod EXECUTABLE
set -euo pipefail
[[ $# == 2 ]] || { echo "usage: $0 mixsum|mixprod EXECUTABLE" >&2; exit 2; }
case_name=$1 exe=$2
source "$(dirname "$0")/x11lib.sh"

# expect_geometry WINDOW W H: outer size as designed (no window manager, so
# no frame) and centred on the 1280x1024 screen.
expect_geometry() {
  local info x y w h
  info=$(xwininfo -id "$1")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  ((w == $2 && h == $3)) || fail "window is ${w}x$h, expected $2x$3"
  # within a pixel: how the odd half pixel is rounded is Qt's business
  local dx=$((2 * x - (1280 - w))) dy=$((2 * y - (1024 - h)))
  ((dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2)) ||
    fail "window at $x,$y is not centred"
}

# expect_title WINDOW TITLE
expect_title() {
  local t; t=$(xdotool getwindowname "$1")
  [[ $t == "$2" ]] || fail "window title is '$t', expected '$2'"
}

# start_main REGEX CAPTION: start the program, check its window (at the outer
# size its form stores), and check that the focus is in a box whose "0" is
# selected (Ctrl+C alone copies it). The regex stays ASCII: xdotool matches by the C library's
# locale, which may not be UTF-8.
start_main() {
  start_app "$exe"
  find_window "$1"
  main=$win
  expect_title "$main" "$2"
  local cls; cls=$(xprop -id "$main" WM_CLASS)
  [[ $cls == *"\"$case_name\""* ]] || fail "unexpected $cls"
  # The taskbar's label is the program's title, its icon name, not the
  # caption.
  local icon_name; icon_name=$(xprop -id "$main" -notype _NET_WM_ICON_NAME)
  [[ $icon_name == "_NET_WM_ICON_NAME = \"$case_name\"" ]] || fail "the window's icon name is: $icon_name"
  # The window's icon, at each size window lists and task bars take, is the
  # program's own icon as packaged.
  local size differs
  for size in 16 24 32 48 64; do
    shot icon "$work/icon.png" "$main" "$size" || fail "window icon at $size px"
    differs=$(shot differ "$work/icon.png" "$_sources/packaging/icons/$size/$case_name.png")
    ((differs == 0)) || fail "window icon at $size px: $differs pixels differ from the packaged icon"
  done
  ui_size "$case_name"
  expect_geometry "$main" "$outer_w" "$outer_h"
  wait_focus "$main"
  copy_keys "initial focus" ctrl+c
  [[ $clip == 0 ]] || fail "initial selection is '$clip', expected '0'"
}

test_mixsum() {
  start_main '^QuorbelVantrelVer' QuorbelVantrelVer.0.001
  # edtIntF, edtBunsiF, edtBunboF, OpGroup (keeps ＋), edtIntB, edtBunsiB, edtBunboB
  type_fields 1 2 3 '' 0 1 4
  click_control "$main" mixsum Button1              # 計算！
  expect_control "$main" mixsum edtIntA 1
  expect_control "$main" mixsum edtBunsiA 11
  expect_control "$main" mixsum edtBunboA 12

  click_control "$main" mixsum edtIntF
  xdotool key ctrl+a
  xdotool type abc
  click_control "$main" mixsum Button1
  find_window '^mixsum$'
  local box=$win
  [[ $box != "$main" ]] || fail "no separate error box"
  expect_title "$box" mixsum
  wait_focus "$box"
  copy_keys "error box" ctrl+c
  [[ $clip == *mixsum* && $clip == *"'abc' は整数ではありません."* ]] ||
    fail "error box copied: $clip"
  xdotool key Return
  poll 30 window_gone '^mixsum$' || fail "error box did not close on Return"
  wait_focus "$main"

  xdotool key alt+c
  expect_exit 10
}

test_mixprod() {
  start_main '^Vantrel For ' 'Vantrel For かけ算・わり算'
  # edtIntF, edtBunsiF, edtBunboF, edtIntB, edtBunsiB, edtBunboB; rgAct keeps ×
  type_fields 1 1 2 2 1 3
  click_control "$main" mixprod Button1             # Calculate!
  expect_control "$main" mixprod edtIntA 3
  expect_control "$main" mixprod edtBunsiA 1
  expect_control "$main" mixprod edtBunboA 2

  click_control "$main" mixprod Button2             # Clear!
  expect_control "$main" mixprod edtIntA 0
  expect_control "$main" mixprod edtBunsiA 0
  expect_control "$main" mixprod edtBunboA 0
  expect_control "$main" mixprod edtBunboB 0

  xdotool key alt+c
  expect_exit 10
}

case $case_name in
  mixsum | mixprod) ;;
  *) fail "unknown case '$case_name'" ;;
esac
start_xvfb
"test_$case_name"
echo "PASS: $case_name"
