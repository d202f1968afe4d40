#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs COMMAND (the Windows build's tests) in a Wine session of its own: a
# private Wine prefix (made on first use), a private Xvfb for Wine's windows,
# and one Wine server kept for the whole run, so that each program starts in a
# tenth of a second rather than two.
#   session.sh PREFIX COMMAND...
set -euo pipefail
mkdir -p "$1"
prefix=$(cd "$1" && pwd) # Wine takes only an absolute path
shift
for tool in wine wineboot wineserver Xvfb; do
  command -v "$tool" >/dev/null || { echo "session.sh: $tool not found (packages: wine wine64 xvfb)" >&2; exit 1; }
done
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko to install: nothing here uses .NET or the HTML engine. No
# menu builder: it would turn the Start menu entries that the installer test
# makes into entries of this machine's own desktop menu, and the prefix's
# file types into the desktop's.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WAYLAND_DISPLAY
work=$(mktemp -d)
xvfb_pid=''
# Where a desktop keeps its menu entries, their folders, icons and file
# types: what is there before the session, to tell what the session added.
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
config_home=${XDG_CONFIG_HOME:-$HOME/.config}
desktop_files() {
  local place
  for place in "$data_home/applications" "$data_home/desktop-directories" "$data_home/mime" \
    "$data_home/icons" "$config_home/menus"; do
    [[ ! -e $place ]] || find "$place"
  done | LC_ALL=C sort
}
desktop_files >"$work/desktop-before"
cleanup() {
  # Every Wine process of the prefix ends with its server.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  [[ -z $xvfb_pid ]] || kill "$xvfb_pid" 2>/dev/null || true
  local added
  added=$(desktop_files | LC_ALL=C comm -13 "$work/desktop-before" - | head -n 5)
  rm -rf "$work"
  if [[ -n $added ]]; then
    echo "session.sh: Wine wrote into this machine's desktop menu: $added" >&2
    exit 1
  fi
}
trap cleanup EXIT
trap 'exit 2' INT TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for ((i = 0; i < 300; i++)); do
  grep -qs '^[0-9][0-9]*$' "$work/display" && break
  sleep 0.05
done
grep -qs '^[0-9][0-9]*$' "$work/display" || { cat "$work/xvfb.log" >&2; echo "session.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

# Wine's own processes (explorer.exe, services) outlive the command that
# starts them and would hold its output pipes open: they write to a log.
if [[ ! -f $prefix/.mixcalc-ready ]]; then
  # It says it failed where only the 32-bit half is missing (wine32): the
  # 64-bit prefix it made is what counts.
  wineboot --init >"$prefix/wineboot.log" 2>&1 || true
  wineserver -w # until the prefix's registry is written
  [[ -f $prefix/system.reg ]] || { cat "$prefix/wineboot.log" >&2; echo "session.sh: no Wine prefix" >&2; exit 1; }
  # Qt's messages (a test's warnings) go to standard error, not to the
  # debugger's channel, where Wine drops them: set where Wine's programs
  # read their environment, as Wine passes on no QT_* variable.
  wine reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /d 1 /f >>"$prefix/wineboot.log" 2>&1
  touch "$prefix/.mixcalc-ready"
fi
wineserver -w # one left by the set-up above would refuse a second
wineserver -p >"$prefix/wineserver.log" 2>&1
# The prefix's services (explorer.exe among them) are up before the first test.
wine cmd /c exit >"$prefix/wineboot.log" 2>&1 </dev/null || true
"$@"
