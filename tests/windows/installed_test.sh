#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows installer and the installed programs under Wine, as a user
# meets them. The installer as Windows Installer reads it on a Japanese
# Windows: its summary, its Start menu entries and its downgrade message in
# Japanese. Installed for the user alone, as a double click does: both
# programs in the user's programs folder and Start menu and the installer in
# the list of installed programs; then the program's version, and in each
# window a calculation typed and its answer read back through the clipboard,
# a bad box and its message box, Alt+C; taskkill and the session's end, each
# with and without a message box open. Another build of the same version
# adds no second entry, and replaces it when asked to reinstall; a newer
# installer replaces it, an older one refuses with its message; the
# uninstall leaves nothing. Then the
# same installer for all users (ALLUSERS=1), under Program Files, and its
# uninstall. Run inside session.sh (WINEPREFIX and DISPLAY set).
#   installed_test.sh INSTALLER.msi TOOLS_DIR BUILD_DIR [SCREENSHOT_DIR]
# TOOLS_DIR holds the test's own Windows tools: msiquery.exe, uia_probe.exe,
# endsession_probe.exe and the stand-in uiautomationcore.dll.
set -euo pipefail
msi=$1
tools=$2
msiquery=$tools/msiquery.exe
build=$3
shots=${4:-}
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/testlib.sh"
for tool in wine winepath xdotool xclip wrestool; do
  command -v "$tool" >/dev/null || fail "$tool not found (packages: wine xdotool xclip icoutils)"
done
[[ -n ${WINEPREFIX:-} && -n ${DISPLAY:-} ]] || fail "run inside tests/windows/session.sh"
[[ -f $msi ]] || fail "no installer at $msi (package.sh makes it)"
[[ -n ${MIXCALC_QT_VERSION:-} ]] || fail "MIXCALC_QT_VERSION does not name the Windows Qt's version"
[[ -z $shots ]] || mkdir -p "$shots"
sources=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
msi_version=$(basename "$msi" | sed -n 's/^mixcalc-\([0-9]*\.[0-9]*\.[0-9]*\)-windows-x64\.msi$/\1/p')
[[ -n $msi_version ]] || fail "no version in the installer's name $msi"
newer_version=${msi_version%.*}.$((${msi_version##*.} + 1))

drive_c=$WINEPREFIX/drive_c
user_home=$drive_c/users/$(id -un)
user_folder=$user_home/AppData/Local/Programs/mixcalc
machine_folder=$drive_c/Program\ Files/mixcalc
# The Start menu folder: the user's for a per-user install; all users' on
# Windows for a per-machine one, where Wine's Windows Installer puts it in the
# installing user's menu instead.
user_menu=$user_home/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/mixcalc
machine_menus=("$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/mixcalc" "$user_menu")
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall'

# Wine's processes in the Japanese locale: ANSI code page 932, as on a
# Japanese Windows.
japanese() { LC_ALL=ja_JP.UTF-8 "$@"; }
msiexec() {
  wine msiexec "$@" /qn /l*v "$(winepath -w "$work/msiexec.log")" >>"$work/wine.log" 2>&1 </dev/null
}
# query INSTALLER ARGUMENT: the installer read through Windows Installer.
query() { japanese wine "$msiquery" "$(winepath -w "$1")" "$2" </dev/null 2>>"$work/wine.log" | tr -d '\r'; }
# listing: what of mixcalc the list of installed programs holds. On Windows a
# per-user install is listed in the user's registry; Wine lists every install
# in the machine's. Wine's reg knows no /f: the whole list, and its display
# names.
listing() {
  local hive
  for hive in HKCU HKLM; do
    wine reg query "$hive\\$uninstall_key" /s </dev/null 2>/dev/null | tr -d '\r' |
      sed -n 's/^ *DisplayName  *REG_SZ  *\(mixcalc [0-9].*\)$/\1/p' || true
  done
}
# listed VERSION: the list holds mixcalc at VERSION, and no other.
listed() { [[ $(listing) == "mixcalc $1" ]]; }
# remembered HIVE: the install folder the installer wrote to HIVE's
# registry (which a removal finds it by).
remembered() { wine reg query "$1\\Software\\mixcalc" /v InstallFolder </dev/null 2>/dev/null | tr -d '\r' | grep -q REG_SZ; }
entry() { sed -n "s/^$2=//p" "$sources/packaging/$1.desktop"; }
# traced FUNCTIONS: the Wine programs run with WINEDEBUG=+relay trace their
# calls of FUNCTIONS (dll.Function, split by ;), and those alone.
traced() { wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /d "$1" /f </dev/null >/dev/null 2>&1; }
# relay FILE FUNCTIONS COMMAND...: runs COMMAND with Wine's trace of its calls
# of FUNCTIONS in FILE.
relay() {
  local file=$1
  traced "$2"
  shift 2
  WINEDEBUG=+relay "$@" </dev/null >/dev/null 2>"$file"
}
# traced_text FILE FUNCTION: the first text argument of FUNCTION's first call
# in the trace, as Wine writes it (L"…" with \XXXX for each character beyond
# ASCII), decoded.
traced_text() {
  "$python" -c '
import re, sys
for line in open(sys.argv[1], encoding="latin-1"):
    if "Call " + sys.argv[2] + "(" in line:
        m = re.search(r"L\"((?:[^\"\\]|\\.)*)\"", line)
        if m:
            print(re.sub(r"\\([0-9a-f]{4})", lambda c: chr(int(c.group(1), 16)), m.group(1)))
        break
' "$1" "$2"
}
# Each product listed as mixcalc, removed by its product code: before the
# test, what a run stopped half-way left in the session's prefix; after it,
# what a failure leaves.
remove_all() {
  local hive code
  for hive in HKCU HKLM; do
    wine reg query "$hive\\$uninstall_key" /s </dev/null 2>/dev/null | tr -d '\r' |
      awk '/^HKEY/ { n = split($0, p, "\\"); key = p[n] } /DisplayName +REG_SZ +mixcalc [0-9]/ { print key }' || true
  done | sort -u | while read -r code; do
    [[ $code == \{*\} ]] && wine msiexec /x "$code" /qn </dev/null >/dev/null 2>&1 || true
  done
}
remove_all
trap 'remove_all; cleanup' EXIT

# The installer as Windows Installer reads it in the Japanese locale.
summary=$(query "$msi" --summary)
grep -qx $'1\t932' <<<"$summary" || fail "the summary's code page is not 932: $summary"
grep -qx $'3\t帯分数の電卓 mixsum と mixprod' <<<"$summary" || fail "the summary's subject reads: $(grep $'^3\t' <<<"$summary")"
grep -qx $'7\tx64;1041' <<<"$summary" || fail "the summary's template is not x64;1041: $(grep $'^7\t' <<<"$summary")"
words=$(sed -n $'s/^15\t//p' <<<"$summary")
((words & 8)) || fail "the installer asks for elevation (word count $words)"
shortcuts=$(query "$msi" 'SELECT `Shortcut`, `Name`, `Description` FROM `Shortcut`')
for program in mixsum mixprod; do
  expected="${program}Shortcut"$'\t'"$program|$(entry $program 'Name\[ja\]') ($program)"$'\t'"$(entry $program 'Comment\[ja\]')"
  grep -qxF "$expected" <<<"$shortcuts" || fail "the Start menu entry of $program reads: $(grep "^${program}Shortcut" <<<"$shortcuts")"
done
downgrade_message='新しいバージョンの mixcalc がすでにインストールされています。'
[[ $(query "$msi" 'SELECT `Description` FROM `LaunchCondition`') == "$downgrade_message" ]] ||
  fail "the downgrade condition has no message"
echo "ok: the installer reads in Japanese"

# The system's sounds and the taskbar's properties, as the programs ask Wine
# for them: every call of MessageBeep and SHGetPropertyStoreForWindow goes
# into the trace of the program's run (drive below).
traced 'user32.MessageBeep;shell32.SHGetPropertyStoreForWindow'

# A double click: for the user alone.
msiexec /i "$(winepath -w "$msi")" || { tail -n 30 "$work/msiexec.log" >&2; fail "the installer failed"; }
for program in mixsum mixprod; do
  [[ -f $user_folder/$program.exe ]] || fail "$program.exe was not installed in the user's programs folder"
  [[ -f "$user_menu/$(entry $program 'Name\[ja\]') ($program).lnk" ]] || fail "no Start menu entry for $program"
done
[[ ! -e $machine_folder ]] || fail "a per-user install wrote into Program Files"
[[ -f $user_folder/platforms/qwindows.dll && -f $user_folder/fonts/VL-PGothic-Regular.ttf ]] ||
  fail "the Qt platform plugin or the font was not installed"
listed "$msi_version" || fail "mixcalc $msi_version is not in the list of installed programs"
remembered HKCU || fail "the per-user install is not in the user's registry"
! remembered HKLM || fail "the per-user install wrote into the machine's registry"
installed=$user_folder
# Explorer shows the version resource of the language it is tagged with: each
# program's is Japanese, as its block (041104B0) says.
for program in mixsum mixprod; do
  wrestool -l "$user_folder/$program.exe" | grep -q -- '--type=16 --name=1 --language=1041 ' ||
    fail "$program.exe's version resource is not tagged Japanese: $(wrestool -l "$user_folder/$program.exe" | grep -- '--type=16')"
done
installed_windows='C:\users\'"$(id -un)"'\AppData\Local\Programs\mixcalc'

# --version answers on its standard output, here a pipe, and names the
# program as it is called, not by its whole path.
notice=$(wine "$installed_windows\\mixsum.exe" --version </dev/null 2>>"$work/wine.log" | tr -d '\r')
version=${notice%%$'\n'*}
[[ $version == "mixsum (mixcalc) "[0-9]* ]] || fail "mixsum --version said '$version'"
# Then Qt's version and licence, and where the licence texts are: files of
# the installed folder.
grep -q '^Qt [0-9]' <<<"$notice" && grep -q 'LGPL-3.0' <<<"$notice" ||
  fail "mixsum --version does not name Qt and its licence: $notice"
named=$(grep -oE '[A-Za-z0-9_\\-]+\.txt' <<<"$notice" | tr '\\' /) || fail "mixsum --version names no licence file: $notice"
for file in $named; do
  [[ -f $user_folder/$file ]] || fail "mixsum --version names $file, which is not in the installed folder"
done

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
  WINEDEBUG=+relay wine "$installed_windows\\$program.exe" >"$work/$program.log" 2>&1 </dev/null &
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

# What ends a program from outside, as Windows sends it: taskkill without /F
# posts WM_CLOSE to each of its top-level windows; log-off and shutdown ask
# each whether the session may end (WM_QUERYENDSESSION) and then tell each it
# ends (WM_ENDSESSION), as endsession_probe does. Each, with the form alone
# and with a message box open over it, ends the program with status 0; at
# the session's end every window agrees to it. (Windows ends the process
# itself after WM_ENDSESSION; here the program has to go by itself.)
#   ended_from_outside PROGRAM TITLE taskkill|endsession [box]
ended_from_outside() {
  local program=$1 title=$2 how=$3 box=${4:-} window answers status=0
  mapfile -t stops < <(tab_order "$program")
  at=0
  wine "$installed_windows\\$program.exe" >"$work/$program-$how.log" 2>&1 </dev/null &
  app_pid=$!
  poll 30 bash -c "(( \$(xdotool search --onlyvisible --name '$title' 2>/dev/null | wc -l) == 1 ))" ||
    fail "$program showed no window in 30 s"
  window=$(xdotool search --onlyvisible --name "$title" | head -n 1)
  poll 30 bash -c "[[ \$(xdotool getwindowfocus 2>/dev/null) == $window ]]" || xdotool windowfocus "$window"
  if [[ -n $box ]]; then
    enter edtIntF abc
    go Button1
    key space
    poll 30 bash -c "(( \$(xdotool search --onlyvisible --name '^$program\$' 2>/dev/null | wc -l) == 1 ))" ||
      fail "$program: no message box for abc"
  fi
  case $how in
    taskkill) wine taskkill /im "$program.exe" </dev/null >>"$work/wine.log" 2>&1 || fail "$program: taskkill failed" ;;
    endsession)
      answers=$(wine "$tools/endsession_probe.exe" "$(xdotool getwindowname "$window")" </dev/null 2>>"$work/wine.log" | tr -d '\r') ||
        fail "$program${box:+ with its message box}: the session's end was refused: $answers"
      ;;
  esac
  poll 30 bash -c "! kill -0 $app_pid 2>/dev/null || [[ \$(ps -o stat= -p $app_pid) == Z* ]]" ||
    fail "$program${box:+ with its message box} still ran 30 s after $how"
  wait "$app_pid" || status=$?
  app_pid=''
  ((status == 0)) || fail "$program${box:+ with its message box} ended with status $status after $how"
  echo "ok: $program${box:+ with its message box} ended with status 0 by $how"
}
for how in taskkill endsession; do
  ended_from_outside mixsum '^QuorbelVantrelVer' "$how"
  ended_from_outside mixprod '^Vantrel For ' "$how" box
done

# The sounds, in order: mixsum's answer the default sound (type 0), each
# error box the stop sound (MB_ICONHAND, 0x10) as it opened; mixprod's answer
# none.
beeps() { sed -n 's/.*Call user32\.MessageBeep(\([0-9a-f]*\)).*/\1/p' "$work/$1.log" | tr '\n' ' '; }
[[ $(beeps mixsum) == '00000000 00000010 ' ]] || fail "mixsum's sounds were MessageBeep($(beeps mixsum))"
[[ $(beeps mixprod) == '00000010 ' ]] || fail "mixprod's sounds were MessageBeep($(beeps mixprod))"
echo "ok: the default sound for an answer, the stop sound for an error box"
# The taskbar's properties of the main window (its AppUserModel ID and the
# title as its relaunch name) are asked for; Wine's shell has no property
# store for a window and keeps the caption as the button's label.
for program in mixsum mixprod; do
  grep -q 'Call shell32\.SHGetPropertyStoreForWindow(' "$work/$program.log" ||
    fail "$program asked for no taskbar properties of its window"
done

# The answer's announcement as UI Automation gets it: Wine's own library has
# no notification event, so a recording stand-in takes its place for this
# run, and a screen reader's first question (uia_probe) starts Qt's
# accessibility. The notification is raised on the window's element, as
# the action completed, with the answer's text.
system32=$drive_c/windows/system32
cp "$system32/uiautomationcore.dll" "$work/uiautomationcore-wine.dll"
restore_uia() { [[ ! -f $work/uiautomationcore-wine.dll ]] || cp "$work/uiautomationcore-wine.dll" "$system32/uiautomationcore.dll"; }
trap 'restore_uia; remove_all; cleanup' EXIT
cp "$tools/uiautomationcore.dll" "$system32/uiautomationcore.dll"
MIXCALC_UIA_LOG=$(winepath -w "$work/uia.log") WINEDLLOVERRIDES="$WINEDLLOVERRIDES;uiautomationcore=n" \
  wine "$installed_windows\\mixsum.exe" >"$work/uia-mixsum.log" 2>&1 </dev/null &
app_pid=$!
poll 30 bash -c "xdotool search --onlyvisible --name '^QuorbelVantrelVer' >/dev/null 2>&1" || fail "mixsum showed no window"
window=$(xdotool search --onlyvisible --name '^QuorbelVantrelVer' | head -n 1)
poll 10 bash -c "[[ \$(xdotool getwindowfocus 2>/dev/null) == $window ]]" || xdotool windowfocus "$window"
sleep 0.5
element=$(wine "$tools/uia_probe.exe" "$(xdotool getwindowname "$window")" </dev/null 2>>"$work/wine.log" | tr -d '\r')
[[ $element == 0x* ]] || fail "no UI Automation question reached mixsum's window"
# The first whole part has the focus with its text selected: 1, then
# Shift+Tab to the last tab stop, 計算！
xdotool type --delay 60 1
key shift+Tab space
poll 10 grep -qs '^notification' "$work/uia.log" || fail "no notification reached UI Automation"
# Before Qt 6.8 the program raises it itself, on the window's element, as an
# action completed (2) that replaces an earlier one (ImportantMostRecent, 1).
# From 6.8 Qt's own announcement does, on the element with the focus, which
# stays on the button (a button, 50000, named 計算), of the kind Other (4),
# each one spoken (All, 2), with no activity.
if [[ $(printf '%s\n' 6.8 "$MIXCALC_QT_VERSION" | sort -V | head -n 1) == 6.8 ]]; then
  expected='notification 50000:計算 4 2 答え 1 '
else
  expected="notification $element 2 1 答え 1 mixcalc.answer"
fi
sleep 1 # a second one would come with the first
notification=$(cat "$work/uia.log")
[[ $notification == "$expected" ]] ||
  fail "UI Automation got '$notification', not the answer once as '$expected' (Qt $MIXCALC_QT_VERSION)"
key alt+c
for ((i = 0; i < 200; i++)); do running "$app_pid" || break; sleep 0.05; done
running "$app_pid" && fail "mixsum still ran 10 s after Alt+C"
app_pid=''
restore_uia
echo "ok: the answer announced through UI Automation's notification event"

# Another build of the installed version (packaged a day later: other times,
# another package code, the same product code): never a second entry, nor its
# files beside the installed ones. Windows Installer refuses it (1638: another
# version of this product is installed); Wine's installs the installed
# build's own files again. Asked for as a reinstall, it replaces them.
pe_stamp() { "$python" -c 'import struct, sys
data = open(sys.argv[1], "rb").read()
print(struct.unpack_from("<I", data, struct.unpack_from("<I", data, 0x3C)[0] + 8)[0])' "$1"; }
built=$(query "$msi" --summary | sed -n $'s/^12\t@//p')
[[ $(pe_stamp "$user_folder/mixsum.exe") == "$built" ]] || fail "the installed mixsum.exe is not the installer's (time $built)"
SOURCE_DATE_EPOCH=$((built + 86400)) bash "$sources/packaging/windows/package.sh" "$build" "$work/rebuilt" >>"$work/wine.log" 2>&1 ||
  fail "no second build of $msi_version"
rebuilt=$work/rebuilt/$(basename "$msi")
said=$(wine "$msiquery" "$(winepath -w "$rebuilt")" --install </dev/null 2>>"$work/wine.log" | tr -d '\r')
status=$(sed -n 's/^status //p' <<<"$said")
[[ $status == 0 || $status == 1638 ]] || fail "another build of $msi_version: $said"
listed "$msi_version" || fail "another build of $msi_version made the list hold: $(listing)"
[[ $(pe_stamp "$user_folder/mixsum.exe") == "$built" ]] || fail "another build of $msi_version replaced the installed files without being asked"
msiexec /i "$(winepath -w "$rebuilt")" REINSTALL=ALL REINSTALLMODE=vamus ||
  { tail -n 30 "$work/msiexec.log" >&2; fail "the reinstall of another build failed"; }
[[ $(pe_stamp "$user_folder/mixsum.exe") == $((built + 86400)) ]] || fail "the reinstall did not replace the installed build"
listed "$msi_version" || fail "after the reinstall, the list holds: $(listing)"
echo "ok: another build of $msi_version refused or reinstalled in place, one entry (status $status)"

# A newer installer replaces the installed version; an older one then
# refuses, with its message.
MIXCALC_VERSION=$newer_version bash "$sources/packaging/windows/package.sh" "$build" "$work/newer" >>"$work/wine.log" 2>&1 ||
  fail "no installer of a newer version"
newer=$work/newer/mixcalc-$newer_version-windows-x64.msi
msiexec /i "$(winepath -w "$newer")" || { tail -n 30 "$work/msiexec.log" >&2; fail "the newer installer failed"; }
listed "$newer_version" || fail "after the upgrade, the list of installed programs does not hold just mixcalc $newer_version"
[[ -f $user_folder/mixsum.exe && -f $user_menu/$(entry mixsum 'Name\[ja\]')\ \(mixsum\).lnk ]] ||
  fail "the upgrade lost the programs or their Start menu entries"
# With its basic user interface, as a double click shows it: the message box
# that says why (Wine's Windows Installer shows a launch condition's text in a
# box of its own, titled in English), traced as Wine calls it, and closed.
relay "$work/downgrade.trace" user32.MessageBoxW japanese wine msiexec /i "$(winepath -w "$msi")" /qb &
downgrade_pid=$!
poll 60 grep -qs 'Call user32.MessageBoxW' "$work/downgrade.trace" || fail "the older installer showed no message"
shown=$(traced_text "$work/downgrade.trace" user32.MessageBoxW)
[[ $shown == "$downgrade_message" ]] || fail "the older installer's message box said: $shown"
poll 10 bash -c "xdotool search --onlyvisible --name '^Install Failed\$' >/dev/null 2>&1" || fail "no message box on the screen"
sleep 0.3
key Return
status=0
wait "$downgrade_pid" || status=$?
((status != 0)) || fail "the older installer installed over the newer version"
listed "$newer_version" || fail "the refused downgrade changed the list of installed programs"
echo "ok: upgraded, and a downgrade refused with its message"

msiexec /x "$(winepath -w "$newer")" || fail "the uninstall failed"
# Nothing of the program stays, not even its folders.
gone() {
  if [[ -e $1 ]]; then
    fail "the uninstall left $1: $(find "$1" -mindepth 1 | head -n 5 | tr '\n' ' ')"
  fi
  [[ ! -e $2 ]] || fail "the uninstall left the Start menu folder $2"
  [[ -z $(listing) ]] || fail "mixcalc is still in the list of installed programs: $(listing)"
  ! remembered HKCU && ! remembered HKLM || fail "the uninstall left the registry's mixcalc values"
}
gone "$user_folder" "$user_menu"
echo "ok: installed for the user, used, upgraded and removed"

# For all users, as an administrator asks for it.
msiexec /i "$(winepath -w "$msi")" ALLUSERS=1 || { tail -n 30 "$work/msiexec.log" >&2; fail "the per-machine install failed"; }
[[ -f $machine_folder/mixsum.exe && -f $machine_folder/mixprod.exe ]] || fail "the programs are not under Program Files"
[[ ! -e $user_folder/mixsum.exe ]] || fail "a per-machine install wrote into the user's programs folder"
menu=''
for folder in "${machine_menus[@]}"; do [[ -d $folder ]] && menu=$folder; done
[[ -n $menu && -f "$menu/$(entry mixprod 'Name\[ja\]') (mixprod).lnk" ]] || fail "no Start menu entries for all users"
listed "$msi_version" || fail "the per-machine install is not in the list of installed programs: $(listing)"
remembered HKLM || fail "the per-machine install is not in the machine's registry"
version=$(wine 'C:\Program Files\mixcalc\mixprod.exe' --version </dev/null 2>>"$work/wine.log" | tr -d '\r' | head -n 1)
[[ $version == "mixprod (mixcalc) "[0-9]* ]] || fail "the per-machine mixprod --version said '$version'"
# Removed as the list of installed programs removes it: no ALLUSERS given.
msiexec /x "$(winepath -w "$msi")" || fail "the per-machine uninstall failed"
gone "$machine_folder" "$menu"
echo "ok: installed for all users and removed"
