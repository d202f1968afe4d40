#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one Windows program under Wine: the Windows build's CTest emulator.
#   wine.sh --dlls FOLDER[:FOLDER...] PROGRAM.exe [ARGUMENT...]
# The folders (the Qt and compiler libraries) go on Wine's search path. Wine
# hands no QT_* variable to the programs it runs, so the platform a test asks
# for in QT_QPA_PLATFORM reaches Qt as its -platform argument, and a scale
# factor in QT_SCALE_FACTOR reaches the widget tests as MIXCALC_QT_SCALE_FACTOR
# (tests/support/FormTest.cpp).
set -euo pipefail
[[ ${1:-} == --dlls && $# -ge 3 ]] || { echo "usage: wine.sh --dlls FOLDERS PROGRAM [ARGUMENT...]" >&2; exit 2; }
IFS=: read -r -a folders <<<"$2"
shift 2
path=''
for folder in "${folders[@]}"; do
  path+="${path:+;}Z:${folder//\//\\}" # Wine's drive Z: is the root
done
export WINEPATH="$path${WINEPATH:+;$WINEPATH}"
args=("$@")
[[ -z ${QT_QPA_PLATFORM:-} ]] || args+=(-platform "$QT_QPA_PLATFORM")
[[ -z ${QT_SCALE_FACTOR:-} ]] || export MIXCALC_QT_SCALE_FACTOR=$QT_SCALE_FACTOR
exec wine "${args[@]}"
