#!/usr/bin/env bash
# Builds the console's fuzz targets with clang and runs each for a bounded
# time. Fails when a target reports a finding; the input that caused it is
# kept in <build>/fuzz-findings/.
#
#   tests/fuzz/run_fuzzers.sh [seconds per target, default 60] [build dir]
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${2:-"$root/build-fuzz"}
targets=(fuzz_text_to_number fuzz_number_text fuzz_line_editor fuzz_key_decoding)

CXX=clang++ cmake -S "$root" -B "$build" -DSUITE_FUZZ=ON -DSUITE_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

findings="$build/fuzz-findings"
mkdir -p "$findings"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

failed=()
for target in "${targets[@]}"; do
  # New inputs go to the working corpus in the build dir; the committed
  # seeds are only read.
  corpus="$build/fuzz-corpus/$target"
  log="$build/fuzz-logs/$target.log"
  mkdir -p "$corpus" "$(dirname "$log")"
  echo "== $target for ${seconds}s"
  status=0
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$findings/$target-" "$corpus" "$root/tests/fuzz/corpus/$target" \
      >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if ((status != 0)); then
    failed+=("$target")
    echo "$target: FINDING (exit $status) after ${runs:-an unknown number of} executions; log: $log"
    grep -E "^(property broken|text:|==[0-9]+== ?ERROR|SUMMARY|.*runtime error)" "$log" | head -n 20 || true
    ls "$findings" | grep "^$target-" || true
  else
    echo "$target: no finding in ${runs:-?} executions"
  fi
done

if ((${#failed[@]})); then
  echo "findings in: ${failed[*]}"
  exit 1
fi
echo "all fuzz targets ran without a finding"
