#!/bin/bash
# SPDX-License-Identifier: MIT
# Run one libFuzzer target for a bounded time from its committed seeds; any
# finding (a failed check, a sanitizer report, a leak, a hang) fails the test.
# New inputs go to a scratch corpus, so the seeds stay as committed; a failing
# input is kept under FINDINGS for the unit tables.
# Usage: run_fuzz.sh TARGET SEEDS FINDINGS [LIBFUZZER OPTION...]
# The time is MIXCALC_FUZZ_SECONDS, 60 unless set.
set -euo pipefail
[[ $# -ge 3 ]] || { echo "usage: $0 TARGET SEEDS FINDINGS [OPTION...]" >&2; exit 2; }
target=$1 seeds=$2 findings=$3
shift 3
seconds=${MIXCALC_FUZZ_SECONDS:-60}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "MIXCALC_FUZZ_SECONDS must be a positive whole number" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$findings"
name=$(basename "$target")

echo "fuzzing $name for ${seconds}s"
rc=0
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$findings/$name-" "$@" "$work/corpus" "$seeds" || rc=$?
if ((rc != 0)); then
  echo "FAIL: $name found a fault (status $rc); the input is kept in $findings:" >&2
  ls -l "$findings" >&2
  exit 1
fi
echo "PASS: $name"
