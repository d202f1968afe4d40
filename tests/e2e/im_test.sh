#!/bin/bash
# SPDX-License-Identifier: MIT
# End-to-end test with a Japanese input method switched on: mozc in hiragana
# mode under fcitx5 or ibus, on a private Xvfb with a session bus of its own.
# A plain Qt line edit, the control, must get the full-width text mozc
# composes; the program's boxes must get the keys as typed, Tab included, and
# leave the input method on. A pasted full-width text is still rejected.
# Usage: im_test.sh fcitx5|ibus mixsum|mixprod EXECUTABLE PROBE
set -euo pipefail
[[ $# == 4 ]] || { echo "usage: $0 fcitx5|ibus mixsum|mixprod EXECUTABLE PROBE" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
script="$here/$(basename "$0")"
stack=$1 case_name=$2 exe=$(realpath "$3") probe=$(realpath "$4")

# marked VAR VALUE: the processes whose environment holds VAR=VALUE, which
# every process started under it inherits, daemons included. One grep over
# all of them: one per process took 30 s on a busy machine, which the stop
# and the end's check then spent several times over.
marked() {
  local f pid
  for f in $(grep -lszx -- "$1=$2" /proc/[0-9]*/environ); do
    pid=${f#/proc/}; pid=${pid%/environ}
    [[ $(ps -o stat= -p "$pid" 2>/dev/null) == [^Z]* ]] && echo "$pid"
  done
  return 0
}

# The outer layer: a home, configuration and runtime folder of the test's own,
# and, as root, an unprivileged user, since mozc_server will not run as root
# (and fcitx5's mozc then waits for it for ever). That user may not be able to
# read the tree at all (a clone in root's home, which is 0700): the inner layer
# runs from copies in the test's own folder (the end-to-end scripts and their
# helpers, the forms they read, the program and the probe); the caller's
# folders are never opened up. Whatever the test started carries a marker in its
# environment, by which the end checks that nothing is left running.
if [[ -z ${IM_TEST_MARK:-} ]]; then
  command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session not found (package dbus-bin)" >&2; exit 1; }
  command -v dbus-daemon >/dev/null || { echo "FAIL: dbus-daemon not found (package dbus-daemon)" >&2; exit 1; }
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  run=() inner_script=$script inner_exe=$exe inner_probe=$probe
  if ((EUID == 0)); then
    command -v setpriv >/dev/null || { echo "FAIL: setpriv not found (package util-linux)" >&2; exit 1; }
    run=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    # A TMPDIR that user cannot pass through: the system's own.
    if ! "${run[@]}" test -x "$home"/.. 2>/dev/null; then
      rm -rf "$home"
      home=$(mktemp -d -p /tmp)
    fi
    sources=$(cd "$here/../.." && pwd)
    tree=$home/tree
    mkdir -p "$tree/tests" "$tree/mixsum" "$tree/mixprod"
    cp -r "$sources/tests/e2e" "$sources/tests/support" "$tree/tests/"
    cp "$sources/mixsum/Fmain.ui" "$tree/mixsum/"
    cp "$sources/mixprod/Fmain.ui" "$tree/mixprod/"
    install -D -m 755 "$exe" "$tree/bin/$(basename "$exe")"
    install -D -m 755 "$probe" "$tree/bin/$(basename "$probe")"
    chown -R 65534:65534 "$home"
    inner_script=$tree/tests/e2e/im_test.sh
    inner_exe=$tree/bin/$(basename "$exe") inner_probe=$tree/bin/$(basename "$probe")
  fi
  rc=0
  # The usual folders under that home: Qt's ibus module looks for the daemon's
  # address under ~/.config whatever XDG_CONFIG_HOME says. No input method of
  # the caller's desktop is reached. It starts in that home, as the caller's
  # working folder may be closed to it.
  (cd "$home" && env -u IBUS_ADDRESS IM_TEST_MARK="$home" HOME="$home" \
    XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state" TMPDIR="$home" \
    "${run[@]}" dbus-run-session -- bash "$inner_script" "$stack" "$case_name" "$inner_exe" "$inner_probe") || rc=$?
  left=$(marked IM_TEST_MARK "$home")
  if [[ -n $left ]]; then
    ps -o pid,args -p "${left//$'\n'/,}" >&2 || true
    kill $left 2>/dev/null || true
    echo "FAIL: processes left running (above)" >&2
    exit 1
  fi
  exit "$rc"
fi

source "$here/x11lib.sh"
for f in "$exe" "$probe"; do
  [[ -x $f ]] || fail "$f cannot be run as $(id -un)"
done
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
# No dconf: what ibus and GLib would store stays in memory.
export GSETTINGS_BACKEND=memory

# The input method's processes carry a marker of their own (the test's shell
# does not), so the daemons they start are found and stopped too.
stack_mark=$work
stop_stack() {
  local p left
  for p in $(marked IM_STACK_MARK "$stack_mark"); do kill "$p" 2>/dev/null || true; done
  _stack_gone() { [[ -z $(marked IM_STACK_MARK "$stack_mark") ]]; }
  poll 5 _stack_gone || {
    left=$(marked IM_STACK_MARK "$stack_mark")
    kill -KILL $left 2>/dev/null || true
  }
}
_test_cleanup() { kill "$probe_pid" 2>/dev/null || true; stop_stack; cleanup; }
probe_pid=''
trap _test_cleanup EXIT

on_bus() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q 'boolean true'
}

start_fcitx5() {
  command -v fcitx5 >/dev/null || fail "fcitx5 not found (package fcitx5)"
  command -v fcitx5-remote >/dev/null || fail "fcitx5-remote not found (package fcitx5)"
  [[ -n $(find /usr/lib -name fcitx5-mozc.so -print -quit) ]] ||
    fail "fcitx5's mozc not found (package fcitx5-mozc)"
  [[ -n $(find /usr/lib -path '*qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so' -print -quit) ]] ||
    fail "fcitx5's Qt 6 module not found (package fcitx5-frontend-qt6)"
  mkdir -p "$XDG_CONFIG_HOME/fcitx5"
  # The usual Japanese set-up: the keyboard, and mozc as the input method
  # that Ctrl+Space switches on; on from the start, one state for every window.
  cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
EOF
  cat >"$XDG_CONFIG_HOME/fcitx5/config" <<'EOF'
[Behavior]
ActiveByDefault=True
ShareInputState=All
EOF
  # Only what a Qt program on X11 talks to: no XIM, Wayland, panel or tray.
  IM_STACK_MARK=$stack_mark fcitx5 --disable=all \
    --enable=xcb,dbus,dbusfrontend,keyboard,mozc >"$work/im.log" 2>&1 &
  # Asking fcitx5-remote before fcitx5 owns its name would start a second one
  # through D-Bus activation.
  poll 60 on_bus org.fcitx.Fcitx5 || { cat "$work/im.log" >&2; fail "fcitx5 did not start"; }
  export QT_IM_MODULE=fcitx
}

# im_on: mozc is the input method, and on.
im_on() {
  case $stack in
    fcitx5) [[ $(fcitx5-remote 2>/dev/null) == 2 && $(fcitx5-remote -n 2>/dev/null) == mozc ]] ;;
    ibus) [[ $(ibus engine 2>/dev/null) == mozc-jp ]] ;;
  esac
}
# ic_made PROGRAM: the program's Qt input-method module has made its input
# context, without which its keys would pass by the input method whatever the
# box says (the module makes it a moment after the window appears).
ic_made() {
  case $stack in
    fcitx5)
      dbus-send --session --print-reply --dest=org.fcitx.Fcitx5 /controller \
        org.fcitx.Fcitx.Controller1.DebugInfo 2>/dev/null | grep -q " program:$1 "
      ;;
    # Qt's ibus module makes its one input context, waiting for the reply,
    # while the program starts, before any window.
    ibus) true ;;
  esac
}
im_state() {
  case $stack in
    fcitx5) echo "fcitx5-remote: $(fcitx5-remote 2>&1), $(fcitx5-remote -n 2>&1)" ;;
    ibus) echo "ibus engine: $(ibus engine 2>&1)" ;;
  esac
}

start_ibus() {
  command -v ibus-daemon >/dev/null || fail "ibus-daemon not found (package ibus)"
  command -v ibus >/dev/null || fail "ibus not found (package ibus)"
  [[ -e /usr/share/ibus/component/mozc.xml ]] || fail "ibus's mozc not found (package ibus-mozc)"
  mkdir -p "$XDG_CONFIG_HOME/mozc"
  # mozc under ibus starts in direct (half-width) input unless told otherwise.
  cat >"$XDG_CONFIG_HOME/mozc/ibus_config.textproto" <<'EOF'
engines {
  name : "mozc-jp"
  longname : "Mozc"
  layout : "default"
  layout_variant : ""
  layout_option : ""
  rank : 80
}
active_on_launch: True
EOF
  IM_STACK_MARK=$stack_mark ibus-daemon --single --panel=disable --emoji-extension=disable \
    --config=disable --cache=none >"$work/im.log" 2>&1 &
  _ibus_up() { ibus engine >/dev/null 2>&1 || [[ $(ibus engine 2>&1) == *'No engine is set.'* ]]; }
  poll 60 _ibus_up || { cat "$work/im.log" >&2; fail "ibus-daemon did not start"; }
  # Asked too early, before ibus has read its engines, the switch is refused;
  # asked while mozc's engine is starting, it reports failure and yet takes:
  # the engine ibus reports is what counts.
  _to_mozc() { im_on || { ibus engine mozc-jp >/dev/null 2>&1 || true; im_on; }; }
  poll 60 _to_mozc || fail "ibus did not switch to mozc: $(im_state)"
  export QT_IM_MODULE=ibus
}

# control: a plain line edit gets what mozc makes of 1 2 Enter, full-width.
control() {
  "$probe" >"$work/probe.out" 2>"$work/probe.log" &
  probe_pid=$!
  poll 60 _probe_visible || { cat "$work/probe.log" >&2; fail "the control window did not appear"; }
  wait_focus "$win"
  poll 30 ic_made im_probe || fail "the control got no input context"
  xdotool type --delay 20 12
  xdotool key Return
  _probe_says() { [[ $(tail -n 1 "$work/probe.out") == 'text:１２' ]]; }
  poll 30 _probe_says ||
    fail "$1: with mozc on, a plain line edit got '$(tail -n 1 "$work/probe.out")' from 1 2 Enter, not '１２': the input method is not composing ($(im_state))"
  kill "$probe_pid"; wait "$probe_pid" 2>/dev/null || true; probe_pid=''
}
_probe_visible() {
  running "$probe_pid" && win=$(xdotool search --onlyvisible --name '^im-probe$' 2>/dev/null) && [[ -n $win ]]
}

case $case_name in
  mixsum)
    regex='^QuorbelVantrelVer'
    # in tab order, OpGroup keeping ＋: 12 1/2 ＋ (-3 + 1/31) = 9 33/62
    texts=(12 1 2 '' -3 '$1' '$1F')
    inputs=(edtIntF edtBunsiF edtBunboF '' edtIntB edtBunsiB edtBunboB)
    answer=("edtIntA 9" "edtBunsiA 33" "edtBunboA 62")
    ;;
  mixprod)
    regex='^Vantrel For '
    # in tab order, rgAct keeping ×: 12 1/2 × (2 + 1/10) = 26 1/4
    texts=(12 1 2 +2 '$1' '$A')
    inputs=(edtIntF edtBunsiF edtBunboF edtIntB edtBunsiB edtBunboB)
    answer=("edtIntA 26" "edtBunsiA 1" "edtBunboA 4")
    ;;
  *) fail "unknown case '$case_name'" ;;
esac
case $stack in
  fcitx5 | ibus) ;;
  *) fail "unknown input method stack '$stack'" ;;
esac

start_xvfb
"start_$stack"
control "before the program"
im_on || fail "mozc is not on: $(im_state)"

start_app "$exe"
find_window "$regex"
main=$win
wait_focus "$main"
poll 30 ic_made "$case_name" || fail "$case_name got no input context"
# Typed with mozc on: each text as typed, in its own box (Tab moved on).
type_fields "${texts[@]}"
for i in "${!texts[@]}"; do
  [[ -n ${inputs[i]} ]] || continue
  expect_control "$main" "$case_name" "${inputs[i]}" "${texts[i]}"
done
click_control "$main" "$case_name" Button1          # calculate
for a in "${answer[@]}"; do
  read -r name value <<<"$a"
  expect_control "$main" "$case_name" "$name" "$value"
done

# Pasted full-width digits reach the conversion, which rejects them.
printf %s '１２' >"$work/fullwidth"
hold clipboard "$work/fullwidth"
click_control "$main" "$case_name" "${inputs[0]}"
xdotool key ctrl+a ctrl+v
click_control "$main" "$case_name" Button1
find_window "^$case_name\$"
box=$win
wait_focus "$box"
copy_keys "error box" ctrl+c
[[ $clip == *"'１２' は整数ではありません."* ]] || fail "error box copied: $clip"
xdotool key Return
poll 30 window_gone "^$case_name\$" || fail "error box did not close on Return"
wait_focus "$main"
xdotool key alt+c
expect_exit 10

# The input method is as the user left it: on, and composing for others.
im_on || fail "after the program, mozc is not on: $(im_state)"
control "after the program"
stop_stack
echo "PASS: im_${stack}_$case_name"
