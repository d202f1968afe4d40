#!/bin/bash
# SPDX-License-Identifier: MIT
# Smoke test on Wayland: a private headless weston (started and stopped here),
# the program on Qt's wayland platform. It must create its window with its
# caption, have it mapped on the output, stay up, write no warning, and end
# with status 0 on SIGTERM. With no seat on the headless compositor there is
# no keyboard, pointer or activation: what the window does with input is the
# X11 tests' business.
# Usage: wayland_test.sh mixsum|mixprod EXECUTABLE
set -euo pipefail
[[ $# == 2 ]] || { echo "usage: $0 mixsum|mixprod EXECUTABLE" >&2; exit 2; }
case_name=$1 exe=$2

source "$(dirname "$0")/testlib.sh"
command -v weston >/dev/null || fail "weston not found (packages: weston qt6-wayland)"

case $case_name in
  mixsum) caption=QuorbelVantrelVer.0.001 ;;
  mixprod) caption='Vantrel For かけ算・わり算' ;;
  *) fail "unknown case '$case_name'" ;;
esac

# The compositor's runtime directory must be private to its user.
runtime=$work/runtime
mkdir -m 0700 "$runtime"
socket=mixcalc-test
unset DISPLAY WAYLAND_DISPLAY QT_FONT_DPI QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
  QT_ENABLE_HIGHDPI_SCALING QT_USE_PHYSICAL_DPI QT_WAYLAND_DISABLE_WINDOWDECORATION
export XDG_RUNTIME_DIR=$runtime
# The pixman renderer composes the window as a desktop would (the headless
# default renders nothing); no weston.ini, no idle blanking.
weston --backend=headless-backend.so --use-pixman --no-config --idle-time=0 \
  --width=1280 --height=1024 --socket="$socket" >"$work/weston.log" 2>&1 &
weston_pid=$!
_socket_up() {
  running "$weston_pid" || fail "weston died: $(cat "$work/weston.log")"
  [[ -S $runtime/$socket ]]
}
poll 60 _socket_up || fail "weston made no socket: $(cat "$work/weston.log")"

# WAYLAND_DEBUG=client logs every request and event on stderr, each line
# starting with a bracketed timestamp; what is left is the program's own.
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
  "$exe" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
protocol='^\[ *[0-9]+\.[0-9]+\] '
app_log() { cat "$work/app.err" "$work/app.out" | grep -Ev "$protocol" | sed 's/^/  | /' >&2 || true; }
died() { app_log; fail "program died $1"; }

# The toplevel with the caption; its xdg_surface and wl_surface.
_toplevel() {
  running "$app_pid" || died "before it had a window"
  toplevel=$(grep -F "set_title(\"$caption\")" "$work/app.err" |
    sed -n 's/.*-> xdg_toplevel@\([0-9]*\)\.set_title.*/\1/p' | head -1)
  [[ -n $toplevel ]]
}
poll 60 _toplevel || { app_log; fail "no xdg_toplevel titled '$caption'"; }
xdg=$(sed -n "s/.*-> xdg_surface@\([0-9]*\)\.get_toplevel(new id xdg_toplevel@$toplevel).*/\1/p" "$work/app.err" | head -1)
surface=$(sed -n "s/.*get_xdg_surface(new id xdg_surface@$xdg, wl_surface@\([0-9]*\)).*/\1/p" "$work/app.err" | head -1)
[[ -n $xdg && -n $surface ]] || fail "toplevel $toplevel: its xdg_surface or wl_surface not found"

# Mapped: the compositor's configure acknowledged, then a buffer attached and
# committed, and the surface has entered the output.
_mapped() {
  running "$app_pid" || died "before its window was mapped"
  awk -v ack="-> xdg_surface@$xdg.ack_configure(" -v attach="-> wl_surface@$surface.attach(wl_buffer@" \
    -v commit="-> wl_surface@$surface.commit()" -v enter="wl_surface@$surface.enter(wl_output@" '
    index($0, ack) { acked = 1 }
    acked && index($0, attach) { attached = 1 }
    attached && index($0, commit) { committed = 1 }
    index($0, enter) && !index($0, "->") { entered = 1 }
    END { exit !(committed && entered) }' "$work/app.err"
}
poll 60 _mapped || { app_log; fail "window '$caption' was never mapped"; }

# Stays up, with nothing on stderr but the protocol log.
sleep 3
running "$app_pid" || died "after its window was mapped"
kill -TERM "$app_pid"
_exited() { ! running "$app_pid"; }
poll 30 _exited || fail "program still running 30 s after SIGTERM"
rc=0
wait "$app_pid" || rc=$?
app_pid=''
((rc == 0)) || { app_log; fail "program exited with status $rc on SIGTERM"; }
if grep -Eqv "$protocol" "$work/app.err" || [[ -s $work/app.out ]]; then
  app_log
  fail "program wrote to stderr or stdout"
fi
grep -Fq -- "-> xdg_toplevel@$toplevel.destroy()" "$work/app.err" ||
  fail "program ended without destroying its window"

kill "$weston_pid"
wait "$weston_pid" 2>/dev/null || true
weston_pid=''
echo "PASS: $case_name on Wayland (headless weston)"
