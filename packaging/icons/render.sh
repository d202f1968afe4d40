#!/bin/sh
# SPDX-License-Identifier: MIT
# Renders the scalable icons to the fixed-size PNGs of the hicolor theme.
# The PNGs are checked in, so building needs no SVG renderer; run this again
# after changing an SVG (needs rsvg-convert, from librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for program in mixsum mixprod; do
  for size in 16 24 32 48 64 128 256; do
    mkdir -p "$size"
    rsvg-convert --width "$size" --height "$size" --format png \
      --output "$size/$program.png" "scalable/$program.svg"
  done
done
