#!/bin/bash
# SPDX-License-Identifier: MIT
# Smoke test on Wayland: a private headless weston (started and stopped here),
# the program on Qt's wayland platform. It must create its window with its
# caption, have it mapped on the output, stay up, write no warning, and end
# with status 0 on SIGTERM. With no seat on the headless compositor there is
# no keyboard, pointer or activation: what the window does with input is the
# X11 tests' business. With SCALE 2 the output has the platform's own ratio
# of 2, as a HiDPI laptop's: the window is drawn into a buffer of twice its
# size in logical pixels, at buffer scale 2.
# Usage: wayland_test.sh mixsum|mixprod EXECUTABLE [SCALE]
set -euo pipefail
[[ $# == 2 || $# == 3 ]] || { echo "usage: $0 mixsum|mixprod EXECUTABLE [SCALE]" >&2; exit 2; }
case_name=$1 exe=$2 scale=${3:-1}
[[ $scale =~ ^[12]$ ]] || { echo "wayland_test.sh: SCALE is 1 or 2" >&2; exit 2; }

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
  --width=1280 --height=1024 --scale="$scale" --socket="$socket" >"$work/weston.log" 2>&1 &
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
# The requests and events, each object as interface@id: libwayland 1.23
# (Debian 13) writes interface#id, and the queue's name after the timestamp,
# which the patterns below pass over.
requests() { grep -E "$protocol" "$work/app.err" | sed -E 's/\<([a-z_][a-z0-9_]*)#([0-9]+)/\1@\2/g' || true; }
app_log() { cat "$work/app.err" "$work/app.out" | grep -Ev "$protocol" | sed 's/^/  | /' >&2 || true; }
died() { app_log; fail "program died $1"; }

# The toplevel with the caption; its xdg_surface and wl_surface.
_toplevel() {
  running "$app_pid" || died "before it had a window"
  toplevel=$(requests | grep -F "set_title(\"$caption\")" |
    sed -n 's/.*-> xdg_toplevel@\([0-9]*\)\.set_title.*/\1/p' | head -1)
  [[ -n $toplevel ]]
}
poll 60 _toplevel || { app_log; fail "no xdg_toplevel titled '$caption'"; }
xdg=$(requests | sed -n "s/.*-> xdg_surface@\([0-9]*\)\.get_toplevel(new id xdg_toplevel@$toplevel).*/\1/p" | head -1)
surface=$(requests | sed -n "s/.*get_xdg_surface(new id xdg_surface@$xdg, wl_surface@\([0-9]*\)).*/\1/p" | head -1)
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
    END { exit !(committed && entered) }' <(requests)
}
poll 60 _mapped || { app_log; fail "window '$caption' was never mapped"; }

# Drawn at the output's ratio: the first buffer attached to the surface is
# the window's geometry (logical pixels) times the scale, which the surface
# says it is drawn at.
buffer=$(requests | sed -n "s/.*-> wl_surface@$surface\.attach(wl_buffer@\([0-9]*\),.*/\1/p" | head -1)
size=$(requests | sed -n "s/.*create_buffer(new id wl_buffer@$buffer, [0-9]*, \([0-9]*\), \([0-9]*\),.*/\1x\2/p" | tail -1)
geometry=$(requests | sed -n "s/.*-> xdg_surface@$xdg\.set_window_geometry([0-9-]*, [0-9-]*, \([0-9]*\), \([0-9]*\)).*/\1 \2/p" | head -1)
read -r gw gh <<<"$geometry" || true
[[ -n $buffer && -n $size && -n ${gh:-} ]] || fail "window '$caption': its buffer ('$size') or geometry ('$geometry') not found"
[[ $size == "$((gw * scale))x$((gh * scale))" ]] ||
  fail "window '$caption' at scale $scale: buffer $size for a window of ${gw}x$gh"
if ((scale > 1)); then
  requests | grep -Fq -- "-> wl_surface@$surface.set_buffer_scale($scale)" ||
    fail "window '$caption' is not drawn at the output's scale $scale"
fi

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
requests | grep -Fq -- "-> xdg_toplevel@$toplevel.destroy()" ||
  fail "program ended without destroying its window"

kill "$weston_pid"
wait "$weston_pid" 2>/dev/null || true
weston_pid=''
echo "PASS: $case_name on Wayland (headless weston, scale $scale, window ${gw}x$gh in a buffer of $size)"
