#!/bin/bash
# SPDX-License-Identifier: MIT
# End-to-end accessibility test: the real program on a private Xvfb with its
# own D-Bus session bus and AT-SPI registry, its whole tree read through AT-SPI
# as a screen reader reads it.
# Usage: atspi_test.sh mixsum|mixprod EXECUTABLE
set -euo pipefail
[[ $# == 2 ]] || { echo "usage: $0 mixsum|mixprod EXECUTABLE" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)

# Everything runs inside a session bus of its own, which dbus-run-session ends
# with the test; the accessibility bus and the registry are started on demand
# from it (D-Bus activation) and go with it.
if [[ -z ${ATSPI_TEST_OWN_BUS:-} ]]; then
  command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session not found (package dbus-bin)" >&2; exit 1; }
  command -v dbus-daemon >/dev/null || { echo "FAIL: dbus-daemon not found (package dbus-daemon)" >&2; exit 1; }
  ATSPI_TEST_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
unset ATSPI_TEST_OWN_BUS

case_name=$1 exe=$2
source "$here/x11lib.sh"

"$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null ||
  fail "$python cannot load AT-SPI (packages: python3-gi gir1.2-atspi-2.0)"

start_xvfb
start_a11y_bus

boxes=(1つ目の数 2つ目の数 答え)
parts=(整数部 分子 分母)
expected=()
for b in "${boxes[@]}"; do
  for p in "${parts[@]}"; do
    expected+=("TEXT=${b}の$p")
  done
done

case $case_name in
  mixsum)
    caption=QuorbelVantrelVer.0.001 regex='^QuorbelVantrelVer'
    expected+=("RADIO_BUTTON=たす" "RADIO_BUTTON=ひく" "PUSH_BUTTON=計算" "PUSH_BUTTON=閉じる")
    ;;
  mixprod)
    caption='Vantrel For かけ算・わり算' regex='^Vantrel For '
    expected+=("RADIO_BUTTON=かける" "RADIO_BUTTON=わる" "PUSH_BUTTON=閉じる")
    ;;
  *) fail "unknown case '$case_name'" ;;
esac

start_app "$exe"
find_window "$regex"
main=$win
"$python" "$here/atspi_tree.py" "$app_pid" "$caption" "${expected[@]}" >"$work/tree" ||
  { app_log; fail "the accessibility tree of $case_name is not right (above)"; }
cat "$work/tree"

# With the error box open, the box is read too: an alert with its message.
wait_focus "$main"
xdotool type abc                                    # into edtIntF, its "0" selected
click_control "$main" "$case_name" Button1          # calculate
find_window "^$case_name\$"
"$python" "$here/atspi_tree.py" "$app_pid" "$caption" "ALERT=$case_name" \
  "LABEL='abc' は整数ではありません." "PUSH_BUTTON=OK" >"$work/tree" ||
  { app_log; fail "the accessibility tree with the error box open is not right (above)"; }
cat "$work/tree"
xdotool key Return
poll 30 window_gone "^$case_name\$" || fail "error box did not close on Return"

# The bridge must not get in the way of closing.
wait_focus "$main"
xdotool key alt+c
expect_exit 10
echo "PASS: $case_name"
