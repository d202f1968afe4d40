#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up benchmark: the two programs against a bare Qt window of the same
# shape, alternated on a private Xvfb at the forms' design resolution.
#   bench/run.sh PROGRAM_BUILD_DIR BENCH_BUILD_DIR [ROUNDS]
set -euo pipefail
programs=$1 bench=$2 rounds=${3:-20}

work=$(mktemp -d)
xvfb_pid=''
cleanup() {
  [[ -z $xvfb_pid ]] || { kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 2' INT TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 300); do grep -qs '^[0-9][0-9]*$' "$work/display" && break; sleep 0.05; done
grep -qs '^[0-9][0-9]*$' "$work/display" || { cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY QT_FONT_DPI QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"
echo 'Xft.dpi: 120' | xrdb -nocpp -merge

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
# A desktop session has a session bus, which Qt's accessibility bridge asks at
# start-up; without one, libdbus would start dbus-launch for every program.
# The bare window has mixsum's client size (the larger of the two forms).
dbus-run-session -- "$bench/startbench" -n "$rounds" -w 3 \
  bare="$bench/bare" 488 193 -- \
  mixsum="$programs/mixsum/mixsum" -- \
  mixprod="$programs/mixprod/mixprod" \
  2> >(grep -v 'Failed to set fd limit' >&2)
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
