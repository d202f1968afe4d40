#!/bin/bash
# SPDX-License-Identifier: MIT
# What pastes cost on a real X server, where the text comes through the X
# selection: the program's resident set after one paste of 100 KB, then after
# 100 more alternating between two other texts, each pasted over the last
# with Ctrl+A, Ctrl+V into the first box at a brisk pace (a tenth of a second
# apart: an edit box that records pastes and drops the record only once the
# event loop is idle piles them up), and the last copied back to see it
# arrived.
# Usage: x11_paste_test.sh mixsum|mixprod EXECUTABLE
set -euo pipefail
[[ $# == 2 ]] || { echo "usage: $0 mixsum|mixprod EXECUTABLE" >&2; exit 2; }
case_name=$1 exe=$2
source "$(dirname "$0")/x11lib.sh"

# AddressSanitizer holds freed memory in quarantine: what is resident says
# nothing there.
if [[ -n ${ASAN_OPTIONS:-} ]]; then
  echo "SKIP: memory is not measured under AddressSanitizer"
  exit 77
fi

case $case_name in
  mixsum) regex='^QuorbelVantrelVer' ;;
  mixprod) regex='^Vantrel For ' ;;
  *) fail "unknown case '$case_name'" ;;
esac

rss_kib() { awk '$1 == "VmRSS:" { print $2 }' "/proc/$app_pid/status"; }
peak_kib() { awk '$1 == "VmHWM:" { print $2 }' "/proc/$app_pid/status"; }


# paste FILE: paste it over the first box's text.
paste() {
  hold clipboard "$1"
  xdotool key ctrl+a ctrl+v
  sleep 0.1
}

# expect_held FILE: the box holds FILE's text.
expect_held() {
  xdotool key ctrl+a ctrl+c
  poll 60 _offered_back "$1" || fail "the box does not hold $(basename "$1")"
}
_offered_back() {
  # Ctrl+C took the clipboard from xclip, which then ends: the text read back
  # is the box's.
  ! running "$xclip_pid" && _holds clipboard "$1"
}

for d in 6 7 8; do
  "$python" -c "import sys; sys.stdout.write('$d' * 100000)" >"$work/text$d"
done

start_xvfb
start_app "$exe"
find_window "$regex"
wait_focus "$win"
sleep 1 # let start-up's allocations settle
idle=$(rss_kib)
paste "$work/text6"
expect_held "$work/text6"
holding=$(rss_kib)
for ((i = 0; i < 100; i++)); do
  paste "$work/text$((7 + i % 2))"
done
expect_held "$work/text8"
after=$(rss_kib)
echo "resident: idle $idle KiB, holding 100 KB $holding KiB, after 100 more pastes $after KiB, peak $(peak_kib) KiB"
# A box that holds 100 KB holds its layout too (a few MiB, as one programmed
# text costs); the pastes after it may keep no more than 5 MiB.
((after - holding < 5 * 1024)) || fail "100 pastes of 100 KB grew the program by $((after - holding)) KiB"

xdotool key alt+c
expect_exit 10
echo "PASS: $case_name"
