#!/bin/bash
# SPDX-License-Identifier: MIT
# --help and --version print and exit 0 without a display; anything else
# reaches Qt. --version names the Qt the program runs on, the licences and
# where their texts are.
# Usage: command_line_test.sh mixsum|mixprod EXECUTABLE VERSION
set -euo pipefail
[[ $# == 3 ]] || { echo "usage: $0 mixsum|mixprod EXECUTABLE VERSION" >&2; exit 2; }
prog=$1 exe=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# Qt aborts on a missing platform plugin: no core files, please.
ulimit -c 0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# No display and the X11 plugin forced: if a QApplication were made, it
# would abort instead of printing.
run() {
  rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
    "$exe" "$@" >"$work/out" 2>"$work/err" </dev/null || rc=$?
  out=$(cat "$work/out") err=$(cat "$work/err")
}

# expect_info WHAT FIRST-LINE-REGEX ARGS...: status 0, nothing on stderr.
expect_info() {
  local what=$1 first=$2; shift 2
  run "$@"
  ((rc == 0)) || fail "$what: exit status $rc, stderr: $err"
  [[ -z $err ]] || fail "$what: wrote to stderr: $err"
  [[ ${out%%$'\n'*} =~ $first ]] || fail "$what: first line is '${out%%$'\n'*}'"
}

v=${version//./\\.}
while IFS='|' read -r what first args; do
  # shellcheck disable=SC2086  # args are split on purpose
  expect_info "$what" "$first" $args
done <<EOT
--help|^Usage: $prog \[OPTION\]\.\.\.$|--help
--version|^$prog \(mixcalc\) $v$|--version
--version after a Qt option|^$prog \(mixcalc\) $v$|-style fusion --version
the first of the two wins|^Usage: $prog |--help --version
EOT

run --help
grep -q -- '--version' <<<"$out" || fail "--help does not mention --version"
run --version
grep -q 'MIT' <<<"$out" || fail "--version does not name the licence"
grep -q 'LGPL-3.0' <<<"$out" || fail "--version does not name Qt's licence"
# The Qt it runs on, as the dynamic loader finds it: libQt6Core.so.6 is a
# link to the file that carries the whole version.
core=$(ldd "$exe" | sed -n 's/^[[:space:]]*libQt6Core\.so\.6 => \([^ ]*\) .*/\1/p')
qt=$(readlink -f "$core" | sed -n 's/.*libQt6Core\.so\.\([0-9.]*\)$/\1/p')
[[ -n $qt ]] || fail "no version of the Qt core library '$core'"
grep -q "^Qt ${qt//./\\.}[ ,]" <<<"$out" || fail "--version does not name the Qt it runs on, $qt: $out"
# Where the licence texts are: this program's as its Debian package installs
# it, and Qt's on this machine.
grep -q "/usr/share/doc/$prog/copyright" <<<"$out" || fail "--version does not say where $prog's licence text is"
qt_copyright=$(grep -o '/usr/share/doc/libqt6core[^ ]*/copyright' <<<"$out") ||
  fail "--version does not say where Qt's licence text is: $out"
[[ -z ${qt_copyright:-} || -f $qt_copyright ]] || fail "--version names $qt_copyright, which is not there"

# A text that cannot be written is a failure, not a silent success.
if [[ -w /dev/full ]]; then
  rc=0
  "$exe" --version >/dev/full 2>/dev/null || rc=$?
  ((rc != 0)) || fail "--version into a full device exited 0"
fi

# Everything else goes to Qt, near misses included: Qt, not the program,
# then complains about the missing platform plugin.
for args in "-platform no-such-plugin" "--helps -platform no-such-plugin" \
            "-version -platform no-such-plugin"; do
  # shellcheck disable=SC2086
  run $args
  ((rc != 0)) || fail "'$args': exit status 0"
  grep -q 'no-such-plugin' <<<"$err" || fail "'$args' did not reach Qt: $err"
  [[ $out != Usage:* && $out != "$prog (mixcalc)"* ]] || fail "'$args' printed: $out"
done

((failures == 0)) || exit 1
echo "command line of $prog: all checks passed"
