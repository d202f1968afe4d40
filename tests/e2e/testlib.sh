# SPDX-License-Identifier: MIT
# What every end-to-end test shares, whatever its display server: a scratch
# folder, the processes it starts stopped at the end, deadline-bounded polling.
# Sourced, not run.

fail() { echo "FAIL: $*" >&2; exit 1; }

# The Debian interpreter, for which the tests' Python packages (python3-xlib,
# python3-gi) are installed, whatever python3 comes first on the PATH.
python=/usr/bin/python3
[[ -x $python ]] || python=python3
# shot ARGUMENTS...: screenshots and PNG checks, through python3-xlib.
shot() { "$python" "$(dirname "${BASH_SOURCE[0]}")/../support/shot.py" "$@"; }

work=$(mktemp -d)
# The processes a test may start; each is stopped, if still running, at the end.
app_pid='' xclip_pid='' wm_pid='' xvfb_pid='' weston_pid=''

cleanup() {
  for p in $app_pid $xclip_pid $wm_pid $xvfb_pid $weston_pid; do
    kill "$p" 2>/dev/null && wait "$p" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 2' INT TERM

# poll SECONDS COMMAND...: retry COMMAND until it succeeds or time runs out.
poll() {
  local end=$((SECONDS + $1)); shift
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.05
  done
}

# running PID: the process is alive (not a zombie).
running() { [[ -n $1 && $(ps -o stat= -p "$1" 2>/dev/null) == [^Z]* ]]; }
