#!/bin/bash
# SPDX-License-Identifier: MIT
# The project's version is refused at configure time unless Windows
# Installer can compare it: three numbers, at most 255.255.65535.
# Usage: version_form_test.sh CMAKE VERSION.cmake
set -euo pipefail
[[ $# == 2 ]] || { echo "usage: $0 CMAKE VERSION.cmake" >&2; exit 2; }
cmake=$1 module=$2
failures=0
# VERSION  what configure does with it
cases='
1.0.0          accepted
0.1.0          accepted
255.255.65535  accepted
10.20.300      accepted
256.0.0        refused
1.256.0        refused
1.0.65536      refused
1.0            refused
1.0.0.1        refused
1.1.0-rc1      refused
01.0.0         refused
1.0.x          refused
v1.0.0         refused
'
while read -r version expected; do
  [[ -n $version ]] || continue
  if message=$("$cmake" -DVERSION="$version" -P "$module" 2>&1); then got=accepted; else got=refused; fi
  if [[ $got != "$expected" ]]; then
    echo "FAIL: $version was $got, not $expected: $message" >&2
    failures=$((failures + 1))
  elif [[ $got == refused && $message != *"\"$version\""*"255.255.65535"* ]]; then
    echo "FAIL: $version was refused without saying why: $message" >&2
    failures=$((failures + 1))
  fi
done <<<"$cases"
((failures == 0)) || exit 1
echo "version form: all cases passed"
