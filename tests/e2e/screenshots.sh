#!/bin/bash
# Screenshots of both windows on a private Xvfb at 120 dpi, each showing an
# answer, with the focus on the calculate button as a user would leave it.
# Usage: screenshots.sh MIXSUM MIXPROD [OUTDIR]   (OUTDIR defaults to docs/)
set -euo pipefail
[[ $# == 2 || $# == 3 ]] || { echo "usage: $0 MIXSUM MIXPROD [OUTDIR]" >&2; exit 2; }
mixsum=$1 mixprod=$2
out=${3:-$(dirname "$0")/../../docs}
source "$(dirname "$0")/x11lib.sh"
command -v import >/dev/null || fail "import not found (package: imagemagick)"

# shoot EXE TITLE_REGEX OUT "BUTTON RECT" "ANSWER BOX RECT" FIELDS...
# (a rect is "X Y W H" in the window; FIELDS are typed with Tab between them)
shoot() {
  local exe=$1 title=$2 png=$3 button answer
  read -ra button <<<"$4"
  read -ra answer <<<"$5"
  shift 5
  start_app "$exe"
  find_window "$title"
  wait_focus "$win"
  type_fields "$@"
  click "$win" "${button[@]}"
  # Copying a box waits until the answer is there; the second click puts
  # the focus back on the button.
  read_box "$win" answer "${answer[@]}"
  click "$win" "${button[@]}"
  xdotool mousemove 0 0     # no hover highlight
  sleep 1                   # let the last repaint land
  import -window "$win" -strip "$png" || fail "import failed for $title"
  xdotool key alt+c
  expect_exit 10
  echo "wrote $png"
}

start_xvfb
shoot "$mixsum" '^QuorbelVantrelVer' "$out/mixsum.png" \
  "272 120 115 33" "360 48 41 23" 1 2 3 '' 0 1 4
shoot "$mixprod" '^Vantrel For ' "$out/mixprod.png" \
  "136 120 113 33" "288 56 33 23" 1 1 2 2 1 3
