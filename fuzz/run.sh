#!/usr/bin/env bash
# Runs every fuzz target for a bounded time, side by side, starting from the
# checked-in seeds; fails when any of them finds a crash, a leak, undefined
# behaviour or a broken check.
#
#   fuzz/run.sh [build-dir [seconds]]     (defaults: build-fuzz, 30)
#
# New inputs go to a scratch corpus, so fuzz/corpus/ stays as checked in; a
# failing input is kept as <build-dir>/fuzz-findings/<target>-crash-<hash>
# (replay it with: <build-dir>/fuzz/<target> <that file>).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-30}
targets=(pref_fuzzer pp_dpm_fuzzer fdinfo_fuzzer property_record_fuzzer)

findings=$build/fuzz-findings
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$findings"

pids=()
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target"
  "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "$scratch/$target" "fuzz/corpus/$target" \
    >"$scratch/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$scratch/$target.log")
    cover=$(grep -o 'cov: [0-9]*' "$scratch/$target.log" | tail -n 1)
    echo "$target: ${runs:-?} runs in ${seconds}s, $cover, no crash"
  else
    failed=1
    echo "$target: FAILED"
    tail -n 60 "$scratch/$target.log"
  fi
done
exit "$failed"
