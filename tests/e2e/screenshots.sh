#!/bin/bash
# SPDX-License-Identifier: MIT
# Screenshots of both windows on a private Xvfb (no window manager), each
# showing an answer, with the focus on the calculate button as a user would
# leave it. At the design's 120 dpi they are OUTDIR/mixsum.png and
# OUTDIR/mixprod.png; at another Xft.dpi (96, 144 or 192, the last at
# device-pixel ratio 2) OUTDIR/mixsum-96dpi.png and so on. With "dark" after
# the resolution, the desktop is dark (qt6ct with its "darker" scheme) and the
# names end in -dark: OUTDIR/mixsum-dark.png.
# Usage: screenshots.sh MIXSUM MIXPROD [OUTDIR [DPI [dark]]]   (OUTDIR defaults to docs/)
set -euo pipefail
[[ $# -ge 2 && $# -le 5 ]] || { echo "usage: $0 MIXSUM MIXPROD [OUTDIR [DPI [dark]]]" >&2; exit 2; }
mixsum=$1 mixprod=$2
out=${3:-$(dirname "$0")/../../docs}
dpi=${4:-120}
theme=${5:-}
source "$(dirname "$0")/x11lib.sh"
"$python" -c 'import Xlib' 2>/dev/null || fail "$python cannot load Xlib (package: python3-xlib)"

# The form's text height in logical pixels and Qt's device-pixel ratio there
# (VL PGothic's cell is as high as its pixel size; whole ratios only).
case $dpi in
  96) measured=12 dpr=1 suffix=-96dpi ;;
  120) measured=15 dpr=1 suffix='' ;;
  144) measured=18 dpr=1 suffix=-144dpi ;;
  192) measured=12 dpr=2 suffix=-192dpi ;;
  *) fail "no layout known for $dpi dpi" ;;
esac

case $theme in
  '') ;;
  dark)
    [[ -f /usr/share/qt6ct/colors/darker.conf ]] || fail "qt6ct's colour schemes not found (package: qt6ct)"
    mkdir -p "$work/config/qt6ct"
    printf '%s\n' '[Appearance]' style=Fusion custom_palette=true \
      color_scheme_path=/usr/share/qt6ct/colors/darker.conf >"$work/config/qt6ct/qt6ct.conf"
    export QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$work/config"
    suffix+=-dark
    ;;
  *) fail "no theme '$theme' (only dark)" ;;
esac

# on_screen PROGRAM NAME: set rect to the control's place in device pixels, near
# enough to click its middle (its form has it in design pixels: 120 dpi,
# 15-pixel text).
on_screen() {
  local x y w h
  ui_rect "$1" "$2"
  read -r x y w h <<<"$rect"
  s() { echo $(((2 * $1 * measured + 15) / 30 * dpr)); }
  rect="$(s "$x") $(s "$y") $(s "$w") $(s "$h")"
}

# shoot EXE PROGRAM TITLE_REGEX OUT BUTTON ANSWER_BOX FIELDS...
# (BUTTON and ANSWER_BOX are control names; FIELDS are typed with Tab between
# them)
shoot() {
  local exe=$1 program=$2 title=$3 png=$4 button answer
  on_screen "$program" "$5"
  read -ra button <<<"$rect"
  on_screen "$program" "$6"
  read -ra answer <<<"$rect"
  shift 6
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
  shot grab "$png" "$win" || fail "no screenshot of $title"
  xdotool key alt+c
  expect_exit 10
  echo "wrote $png"
}

start_xvfb "$dpi"
shoot "$mixsum" mixsum '^QuorbelVantrelVer' "$out/mixsum$suffix.png" \
  Button1 edtIntA 1 2 3 '' 0 1 4
shoot "$mixprod" mixprod '^Vantrel For ' "$out/mixprod$suffix.png" \
  Button1 edtIntA 1 1 2 2 1 3
