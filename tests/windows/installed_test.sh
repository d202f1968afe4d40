#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer and the installed programs under Wine, as a user
# meets them: install silently, find both programs in the Start menu and the
# installer in the list of installed programs, ask the program for its
# version, then in each window type a calculation and read the answer back
# through the clipboard, type a bad box and read its message box, close the
# window with Alt+C; uninstall and find nothing left. Run inside session.sh
# (WINEPREFIX and DISPLAY set).
#   installed_test.sh INSTALLER.msi [SCREENSHOT_DIR]
set -euo pipefail
msi=$1
shots=${2:-}
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/testlib.sh"
for tool in wine winepath xdotool xclip; do
  command -v "$tool" >/dev/null || fail "$tool not found (packages: wine xdotool xclip)"
done
[[ -n ${WINEPREFIX:-} && -n ${DISPLAY:-} ]] || fail "run inside tests/windows/session.sh"
[[ -f $msi ]] || fail "no installer at $msi (package.sh makes it)"
[[ -z $shots ]] || mkdir -p "$shots"
sources=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

drive_c=$WINEPREFIX/drive_c
installed=$drive_c/Program\ Files/mixcalc
# The Start menu folder: all users' on Windows for a per-machine install;
# Wine's Windows Installer puts it in the installing user's menu instead.
menus=("$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/mixcalc"
  "$drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/mixcalc")
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

msiexec() {
  wine msiexec "$@" /qn /l*v "$(winepath -w "$work/msiexec.log")" >>"$work/wine.log" 2>&1 </dev/null
}
# Wine's reg knows no /f: the whole list, and its display names.
listed() { wine reg query "$uninstall_key" /s </dev/null 2>/dev/null | tr -d '\r' | grep -Eq 'DisplayName +REG_SZ +mixcalc [0-9]'; }

msiexec /i "$(winepath -w "$msi")" || { tail -n 30 "$work/msiexec.log" >&2; fail "the installer failed"; }
menu=''
for folder in "${menus[@]}"; do [[ -d $folder ]] && menu=$folder; done
[[ -n $menu ]] || fail "no Start menu folder mixcalc"
for program in mixsum mixprod; do
  [[ -f $installed/$program.exe ]] || fail "$program.exe was not installed"
  [[ -f $menu/$program.lnk ]] || fail "no Start menu entry for $program"
done
[[ -f $installed/platforms/qwindows.dll && -f $installed/fonts/VL-PGothic-Regular.ttf ]] ||
  fail "the Qt platform plugin or the font was not installed"
listed || fail "mixcalc is not in the list of installed programs"

# --version answers on its standard output, here a pipe, and names the
# program as it is called, not by its whole path.
version=$(wine "C:\\Program Files\\mixcalc\\mixsum.exe" --version </dev/null 2>>"$work/wine.log" | tr -d '\r' | head -n 1)
[[ $version == "mixsum (mixcalc) "[0-9]* ]] || fail "mixsum --version said '$version'"

# The tab stops of a form, from its Qt Designer file.
tab_order() { "$python" "$sources/tests/support/ui_layout.py" "$sources/$1/Fmain.ui" taborder; }

# What the test knows of where the focus is: the index in the tab order.
stops=() at=0
key() { xdotool key --delay 60 "$@"; }
# go NAME: Tab (or Shift+Tab, whichever is shorter) to the tab stop NAME.
go() {
  local i n=${#stops[@]} to=-1
  for i in "${!stops[@]}"; do [[ ${stops[$i]} == "$1" ]] && to=$i; done
  ((to >= 0)) || fail "no tab stop $1"
  local forward=$(((to - at + n) % n))
  if ((forward <= n / 2)); then
    for ((i = 0; i < forward; i++)); do key Tab; done
  else
    for ((i = 0; i < n - forward; i++)); do key shift+Tab; done
  fi
  at=$to
}
# enter NAME TEXT: a box entered by Tab has its text selected: typing replaces it.
enter() { go "$1"; xdotool type --delay 60 "$2"; }
# copy: what Ctrl+C puts on the clipboard, which Wine hands on to X's
# CLIPBOARD: the first text there that differs from what the last copy got
# (the texts each test copies in turn differ), or "(nothing copied)". (A
# stand-in owner of the clipboard between copies would be simpler to tell
# from, but Wine then imports it at the moment the next copy is made.)
copy() {
  key ctrl+c
  local text='' last i
  last=$(cat "$work/last-copy" 2>/dev/null) || true
  for ((i = 0; i < 100; i++)); do
    text=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r') || true
    [[ -n $text && $text != "$last" ]] && break
    sleep 0.05
  done
  [[ -n $text && $text != "$last" ]] || text='(nothing copied)'
  printf '%s' "$text" >"$work/last-copy"
  printf '%s' "$text"
}
# drive PROGRAM TITLE CALCULATE "BOX=TEXT ..." "ANSWER=TEXT ..."; TITLE is a
# regular expression for the form's caption. The message box's caption is
# the program's name.
drive() {
  local program=$1 title=$2 calculate=$3 inputs=$4 answers=$5 pair
  mapfile -t stops < <(tab_order "$program")
  at=0
  wine "C:\\Program Files\\mixcalc\\$program.exe" >"$work/$program.log" 2>&1 </dev/null &
  app_pid=$!
  poll 30 bash -c "(( \$(xdotool search --onlyvisible --name '$title' 2>/dev/null | wc -l) == 1 ))" ||
    fail "$program showed no window in 30 s"
  local window
  window=$(xdotool search --onlyvisible --name "$title" | head -n 1)
  poll 10 bash -c "[[ \$(xdotool getwindowfocus 2>/dev/null) == $window ]]" || xdotool windowfocus "$window"
  sleep 0.5

  for pair in $inputs; do enter "${pair%%=*}" "${pair#*=}"; done
  go "$calculate"
  key space
  sleep 0.5
  # The window with its answer (also what a failure below leaves to look at).
  if [[ -n $shots ]]; then
    shot grab "$shots/$program-wine.png" "$window" ||
      fail "no screenshot of $program"
  fi
  for pair in $answers; do
    local got
    go "${pair%%=*}" # a box entered by Tab has its whole text selected
    got=$(copy)
    [[ $got == "${pair#*=}" ]] || fail "$program: ${pair%%=*} holds '$got', not '${pair#*=}'"
  done

  # A box that holds no integer: the message box, with the program's name as
  # its caption, copies its caption and text with Ctrl+C; Enter closes it.
  enter edtIntF abc
  go "$calculate"
  key space
  poll 10 bash -c "(( \$(xdotool search --onlyvisible --name '^$program\$' 2>/dev/null | wc -l) == 1 ))" ||
    fail "$program: no message box for abc"
  sleep 0.3
  local message
  message=$(copy)
  [[ $message == *"'abc' は整数ではありません."* && $message == *"$program"* ]] ||
    fail "$program: the message box copied '$message'"
  key Return
  poll 10 bash -c "(( \$(xdotool search --onlyvisible --name '^$program\$' 2>/dev/null | wc -l) == 0 ))" ||
    fail "$program: the message box stayed open after Enter"

  # Alt+C closes the window, and the program ends with status 0.
  key alt+c
  local status=0
  for ((i = 0; i < 200; i++)); do running "$app_pid" || break; sleep 0.05; done
  running "$app_pid" && fail "$program still ran 10 s after Alt+C"
  wait "$app_pid" || status=$?
  app_pid=''
  ((status == 0)) || fail "$program ended with status $status after Alt+C"
  echo "ok: $program"
}

drive mixsum '^QuorbelVantrelVer' Button1 "edtIntF=1 edtBunsiF=2 edtBunboF=3 edtIntB=0 edtBunsiB=1 edtBunboB=4" \
  "edtIntA=1 edtBunsiA=11 edtBunboA=12"
drive mixprod '^Vantrel For ' Button1 "edtIntF=1 edtBunsiF=1 edtBunboF=2 edtIntB=2 edtBunsiB=1 edtBunboB=3" \
  "edtIntA=3 edtBunsiA=1 edtBunboA=2"

msiexec /x "$(winepath -w "$msi")" || fail "the uninstall failed"
# Nothing of the program stays. (Wine's installer leaves the emptied program
# folder itself, which Windows removes.)
left=$(find "$installed" -mindepth 1 2>/dev/null | head -n 5 | tr '\n' ' ')
[[ -z $left ]] || fail "the uninstall left $left"
[[ ! -e $menu ]] || fail "the uninstall left the Start menu folder $menu"
! listed || fail "mixcalc is still in the list of installed programs"
echo "ok: installed, used and removed"
