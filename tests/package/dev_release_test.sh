#!/bin/bash
# SPDX-License-Identifier: MIT
# ./dev on a system whose package names it does not know: every command that
# installs says what /etc/os-release holds and which releases ./dev sets up,
# and stops before apt-get, sudo, dpkg-query or cmake runs. On Debian 12 and
# 13 it goes on, to the command's own checks.
# Usage: dev_release_test.sh SOURCE_DIR
set -euo pipefail
[[ $# == 1 ]] || { echo "usage: $0 SOURCE_DIR" >&2; exit 2; }
dev=$1/dev
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Stand-ins that write down that they ran.
mkdir "$work/bin"
for tool in apt-get sudo dpkg-query cmake; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/called"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done

# run NAME ARGS...: ./dev ARGS on the system whose os-release is $work/NAME.
run() {
  local name=$1
  shift
  rm -f "$work/called"
  rc=0
  DEV_OS_RELEASE=$work/$name PATH="$work/bin:$PATH" bash "$dev" "$@" >"$work/out" 2>"$work/err" || rc=$?
  err=$(cat "$work/err")
}

# name|what found is shown as|os-release
while IFS='|' read -r name shown text; do
  [[ $name == missing ]] || printf '%b' "$text" >"$work/$name"
  for args in "run mixsum" "test" "check" "windows" "fuzz 5" "bench"; do
    # shellcheck disable=SC2086 # the arguments are words
    run "$name" $args
    ((rc == 1)) || fail "$name: ./dev $args: exit status $rc, not 1"
    [[ ! -e $work/called ]] || fail "$name: ./dev $args ran $(tr '\n' ';' <"$work/called")"
    [[ $err == *"$shown"* ]] || fail "$name: ./dev $args does not say '$shown': $err"
    [[ $err == *"Debian 12 (bookworm) and Debian 13 (trixie)"* ]] ||
      fail "$name: ./dev $args does not name the releases it knows: $err"
  done
done <<'EOT'
ubuntu|Ubuntu 24.04.1 LTS (ID=ubuntu, VERSION_ID=24.04)|PRETTY_NAME="Ubuntu 24.04.1 LTS"\nID=ubuntu\nVERSION_ID="24.04"\n
testing|(ID=debian, VERSION_ID=none)|PRETTY_NAME="Debian GNU/Linux forky/sid"\nID=debian\nVERSION_CODENAME=forky\n
debian11|(ID=debian, VERSION_ID=11)|PRETTY_NAME="Debian GNU/Linux 11 (bullseye)"\nID=debian\nVERSION_ID="11"\n
derivative|(ID=raspbian, VERSION_ID=12)|ID=raspbian\nID_LIKE=debian\nVERSION_ID="12"\n
missing|(ID=none, VERSION_ID=none)|
EOT

# The releases it knows: past the check, to the fuzz command's own.
for version in 12 13; do
  printf 'ID=debian\nVERSION_ID="%s"\n' "$version" >"$work/debian$version"
  run "debian$version" fuzz x
  ((rc == 2)) && [[ $err == *"seconds must be a positive number"* ]] ||
    fail "Debian $version: ./dev fuzz x: exit status $rc: $err"
  [[ ! -e $work/called ]] || fail "Debian $version: ./dev fuzz x ran $(cat "$work/called")"
done

((failures == 0)) || exit 1
echo "dev on unknown releases: all checks passed"
