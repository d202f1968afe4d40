#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs one Windows program under Wine: the Windows build's CTest emulator.
#   wine.sh PROGRAM.exe [ARGUMENT...]
# Wine hands no QT_* variable to the programs it runs, so the platform a test
# asks for in QT_QPA_PLATFORM reaches Qt as its -platform argument.
set -euo pipefail
args=("$@")
[[ -z ${QT_QPA_PLATFORM:-} ]] || args+=(-platform "$QT_QPA_PLATFORM")
exec wine "${args[@]}"
