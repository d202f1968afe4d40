#!/bin/bash
# SPDX-License-Identifier: MIT
# End-to-end test of the desktop's colours on a private Xvfb at 120 dpi: the
# real program under Qt's own light palette, under qt6ct switching from light
# to its "darker" scheme while the window is open, and under adwaita-qt6's
# dark and inverse high-contrast styles. On each screenshot every fraction bar
# and each part of the close glyph (frame, door, arrow) stand out from what
# lies behind them by a WCAG contrast ratio of 3:1 or more.
# Usage: theme_test.sh mixsum|mixprod EXECUTABLE
set -euo pipefail
[[ $# == 2 ]] || { echo "usage: $0 mixsum|mixprod EXECUTABLE" >&2; exit 2; }
case_name=$1 exe=$2
source "$(dirname "$0")/x11lib.sh"
"$python" -c 'import Xlib' 2>/dev/null || fail "$python cannot load Xlib (package: python3-xlib)"

# The desktop clients, where Debian puts them beside the Qt the program runs on.
plugins=$(dirname "$(ldd "$exe" | awk '/libQt6Core\.so/ { print $3 }')")/qt6/plugins
[[ -f $plugins/platformthemes/libqt6ct.so && -f /usr/share/qt6ct/colors/darker.conf ]] ||
  fail "qt6ct not found in $plugins (package: qt6ct)"
[[ -f $plugins/styles/adwaita.so ]] || fail "adwaita-qt6 not found in $plugins (package: adwaita-qt6)"

# The regexes stay ASCII: xdotool matches by the C library's locale. Rects are
# "X Y W H" as designed, which at 120 dpi are the window's pixels.
case $case_name in
  mixsum) regex='^QuorbelVantrelVer' bars=('64 60 57 5' '256 60 57 5' '408 60 57 5') close='88 120 113 33' ;;
  mixprod) regex='^Vantrel For ' bars=('48 72 49 1' '208 72 49 1' '328 72 49 1') close='272 120 97 33' ;;
  *) fail "unknown case '$case_name'" ;;
esac

# check_contrast THEME: every bar and glyph part on a fresh screenshot; what
# falls short is added to failures, so that one run shows every theme.
failures=()
check_contrast() {
  local png=$work/$1.png r ratio glyph part i=0 low=() bar_ratios=()
  shot grab "$png" "$win" || fail "$1: no screenshot"
  # THEME_TEST_KEEP=FOLDER keeps the screenshots, to look at.
  [[ -z ${THEME_TEST_KEEP:-} ]] || cp "$png" "$THEME_TEST_KEEP/$case_name-$1.png"
  for r in "${bars[@]}"; do
    # shellcheck disable=SC2086 # the rect is four words
    ratio=$(shot contrast "$png" $r) || fail "$1: bar at $r: $ratio"
    bar_ratios+=("$ratio")
    awk -v r="$ratio" 'BEGIN { exit !(r >= 3) }' || low+=("the bar at $r $ratio:1")
  done
  # shellcheck disable=SC2086
  glyph=$(shot glyph "$png" $close) || fail "$1: $glyph"
  read -r -a glyph <<<"$glyph"
  for part in frame door arrow; do
    awk -v r="${glyph[i]}" 'BEGIN { exit !(r >= 3) }' || low+=("the glyph's $part ${glyph[i]}:1")
    i=$((i + 1))
  done
  echo "$1: bars ${bar_ratios[*]}; glyph frame, door, arrow ${glyph[*]}"
  if ((${#low[@]})); then
    local IFS=,
    failures+=("$1: below 3:1: ${low[*]}")
  fi
}

# _painted: a screenshot shows the close glyph: a paint has come, and with it
# the whole window (Qt hands the server each paint of it at once). If none
# comes in time, the check that follows tells what the window shows.
_painted() {
  # shellcheck disable=SC2086 # the rect is four words
  shot grab "$work/paint.png" "$win" && shot glyph "$work/paint.png" $close >/dev/null 2>&1
}

# run_theme THEME [VARIABLE=VALUE...]: start the program in that environment
# and check its first paint.
run_theme() {
  local theme=$1
  shift
  env "$@" "$exe" >"$work/app.log" 2>&1 &
  app_pid=$!
  find_window "$regex"
  poll 30 _painted || true
  if grep -q 'invalid style override' "$work/app.log"; then
    app_log
    fail "$theme: the style is missing (package: adwaita-qt6)"
  fi
  check_contrast "$theme"
}

close_app() {
  xdotool key --window "$win" alt+c
  expect_exit 10
}

# qt6ct's settings, in this test's own config home.
qt6ct_conf() {
  mkdir -p "$work/config/qt6ct"
  cat >"$work/config/qt6ct/qt6ct.conf.new" <<EOF
[Appearance]
style=Fusion
custom_palette=$1
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
EOF
  # Renamed into place, so the watching program never reads half a file.
  mv "$work/config/qt6ct/qt6ct.conf.new" "$work/config/qt6ct/qt6ct.conf"
}

# The window's own background, away from every control: dark once the
# scheme has arrived.
_dark_window() {
  shot grab "$work/probe.png" "$win" && [[ $(shot region "$work/probe.png" maxima 2 2 4 4) < 0.5 ]]
}

start_xvfb 120

run_theme default
close_app

qt6ct_conf false
run_theme qt6ct-light QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$work/config"
# qt6ct watches its settings and sets the new palette on the running program.
qt6ct_conf true
poll 30 _dark_window || fail "qt6ct's darker scheme never reached the open window"
poll 30 _painted || true # the whole window's repaint
check_contrast qt6ct-darker
close_app

for style in Adwaita-Dark Adwaita-HighContrastInverse; do
  run_theme "$style" QT_STYLE_OVERRIDE="$style"
  close_app
done
if ((${#failures[@]})); then
  printf 'FAIL: %s\n' "${failures[@]}" >&2
  exit 1
fi
echo "PASS: $case_name"
