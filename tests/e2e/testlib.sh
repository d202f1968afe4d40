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
app_pid='' xclip_pid='' primary_pid='' wm_pid='' xvfb_pid='' weston_pid=''

# stop_process PID: SIGTERM, and SIGKILL for what still runs 5 s later, so
# that a hung process is reported as such instead of holding the test until
# its timeout.
stop_process() {
  kill "$1" 2>/dev/null || return 0
  local i
  for ((i = 0; i < 100; i++)); do
    running "$1" || break
    sleep 0.05
  done
  if running "$1"; then
    echo "cleanup: $(ps -o comm= -p "$1") ($1) still ran 5 s after SIGTERM: killed" >&2
    kill -KILL "$1" 2>/dev/null || true
  fi
  wait "$1" 2>/dev/null || true
}
cleanup() {
  for p in $app_pid $xclip_pid $primary_pid $wm_pid $xvfb_pid $weston_pid; do
    stop_process "$p"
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
