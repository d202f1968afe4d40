#!/bin/bash
# SPDX-License-Identifier: MIT
# The files a desktop reads pass their validators, agree with each other,
# and the checked-in PNG icons are what render.sh makes of the SVGs. The
# metainfo and the manual pages are read as the build made them (MADE-DIR,
# the build folder's packaging/).
# Usage: packaging_files_test.sh PACKAGING-DIR MADE-DIR ICON-DIFF
# (ICON-DIFF: the icon_diff tool beside this script, built)
set -euo pipefail
[[ $# == 3 ]] || { echo "usage: $0 PACKAGING-DIR MADE-DIR ICON-DIFF" >&2; exit 2; }
dir=$1 made=$2 icon_diff=$3
for tool in desktop-file-validate appstreamcli rsvg-convert man; do
  command -v "$tool" >/dev/null ||
    { echo "FAIL: $tool not found (desktop-file-utils appstream librsvg2-bin man-db)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
sizes=(16 24 32 48 64 128 256)

# desktop_key FILE KEY: the value of KEY (Name, Name[ja]...); the files have
# one group only.
desktop_key() { local k=${2//[/\\[}; sed -n "s/^${k//]/\\]}=//p" "$1"; }

for prog in mixsum mixprod; do
  desktop=$dir/$prog.desktop
  metainfo=$made/org.example.mixcalc.$prog.metainfo.xml
  man=$made/$prog.1

  # Hints count as failures too: the validator prints nothing for a clean file.
  if ! msg=$(desktop-file-validate "$desktop" 2>&1) || [[ -n $msg ]]; then
    fail "$desktop: $msg"
  fi
  for key in Exec Icon StartupWMClass; do
    [[ $(desktop_key "$desktop" "$key") == "$prog" ]] || fail "$desktop: $key is not $prog"
  done
  [[ $(desktop_key "$desktop" Categories) == "Utility;Calculator;Qt;" ]] ||
    fail "$desktop: Categories"
  for lang in '' '[ja]'; do
    [[ $(desktop_key "$desktop" "Name$lang") != "$(desktop_key "$desktop" "Comment$lang")" ]] ||
      fail "$desktop: Comment$lang repeats Name$lang"
  done

  # Warnings make the exit status non-zero; --pedantic shows the rest.
  msg=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) ||
    fail "$metainfo: $msg"
  grep -q "<launchable type=\"desktop-id\">$prog.desktop</launchable>" "$metainfo" ||
    fail "$metainfo: does not launch $prog.desktop"
  grep -q "<binary>$prog</binary>" "$metainfo" || fail "$metainfo: does not provide $prog"
  grep -q '<summary xml:lang="ja">' "$metainfo" || fail "$metainfo: no Japanese summary"

  # As lintian checks manual pages.
  msg=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$man" 2>&1 >/dev/null) || true
  [[ -z $msg ]] || fail "$man: $msg"
  grep -q '^\.TH '"${prog^^}"' 1 ' "$man" || fail "$man: not section 1 of $prog"

  # No font may be needed to draw the icon.
  ! grep -q '<text' "$dir/icons/scalable/$prog.svg" || fail "$prog.svg draws text"
done

# The PNGs are checked in; changing an SVG without running render.sh again
# leaves them behind. A small tolerance keeps other librsvg versions happy.
bash "$dir/icons/render.sh" "$work/icons"
pairs=() pngs=()
for prog in mixsum mixprod; do
  for size in "${sizes[@]}"; do
    pngs+=("$size $dir/icons/$size/$prog.png")
    pairs+=("$dir/icons/$size/$prog.png" "$work/icons/$size/$prog.png")
  done
done
# Each pair: the checked-in PNG's size and the pixels it differs in.
results=$("$icon_diff" "${pairs[@]}") || { fail "icon_diff could not compare the icons"; exit 1; }
mapfile -t results <<<"$results"
((${#results[@]} == ${#pngs[@]})) || { fail "icon_diff answered ${#results[@]} pairs of ${#pngs[@]}"; exit 1; }
for i in "${!pngs[@]}"; do
  read -r size png <<<"${pngs[i]}"
  read -r got diff <<<"${results[i]}"
  if [[ $got != "${size}x$size" ]]; then
    fail "$png is $got, not ${size}x$size"
  elif [[ $diff != 0 ]]; then
    fail "$png differs from its SVG in $diff pixels: run packaging/icons/render.sh"
  fi
done

((failures == 0)) || exit 1
echo "packaging files: all checks passed"
