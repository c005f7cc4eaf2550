#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz/CMakeLists.txt lists them) with clang and runs each for a bounded
# time. Fails when a target reports a finding; the input that caused it is
# kept in <build>/fuzz-findings/.
#
#   tests/fuzz/run_fuzzers.sh [seconds per target, default 60] [build dir]
#
# Each target first runs a few thousand inputs from nothing, without the
# seeds, as it must find its way from an empty corpus too. One input that
# takes over 10 s counts as a hang. SUITE_JOBS limits the build's jobs;
# SUITE_FUZZ_PARALLEL the targets that run at once (default 2).
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${2:-"$root/build-fuzz"}

CXX=clang++ cmake -S "$root" -B "$build" -DSUITE_FUZZ=ON -DSUITE_BUILD_BENCHMARKS=OFF >/dev/null
# Absolute: the artifacts' prefix must hold wherever a target runs.
build=$(cd "$build" && pwd)
mapfile -t targets < "$build/tests/fuzz/targets.txt"
cmake --build "$build" --parallel "${SUITE_JOBS:-$(nproc)}" --target "${targets[@]}"

findings="$build/fuzz-findings"
mkdir -p "$findings"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# One target's two runs; its report goes to <log>.report, its exit status
# (0: no finding) to <log>.status.
fuzz_one() {
  local target=$1
  # New inputs go to the working corpus in the build dir; the committed
  # seeds are only read.
  local corpus="$build/fuzz-corpus/$target"
  local log="$build/fuzz-logs/$target.log"
  mkdir -p "$corpus" "$(dirname "$log")"
  local status=0
  "$build/tests/fuzz/$target" -runs=2000 -timeout=10 -artifact_prefix="$findings/$target-" \
      >"$log" 2>&1 || status=$?
  if ((status == 0)); then
    "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" "$corpus" "$root/tests/fuzz/corpus/$target" \
        >"$log" 2>&1 || status=$?
  fi
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  {
    if ((status != 0)); then
      echo "$target: FINDING (exit $status) after ${runs:-an unknown number of} executions; log: $log"
      grep -E "^(property broken|text:|ERROR:|==[0-9]+== ?ERROR|SUMMARY|.*runtime error)" "$log" | head -n 20 || true
      ls "$findings" | grep "^$target-" || true
    else
      echo "$target: no finding in ${runs:-?} executions"
    fi
  } >"$log.report"
  echo "$status" >"$log.status"
}

# Each target runs on one core: two at a time (SUITE_FUZZ_PARALLEL), each for
# the full time, so that a two-core machine fuzzes every target as long in
# half the wall time.
parallel=${SUITE_FUZZ_PARALLEL:-2}
running=0
for target in "${targets[@]}"; do
  if ((running >= parallel)); then
    wait -n || true
    running=$((running - 1))
  fi
  echo "== $target from nothing, then for ${seconds}s"
  fuzz_one "$target" &
  running=$((running + 1))
done
wait

failed=()
for target in "${targets[@]}"; do
  log="$build/fuzz-logs/$target.log"
  cat "$log.report"
  [ "$(cat "$log.status")" = 0 ] || failed+=("$target")
done

if ((${#failed[@]})); then
  echo "findings in: ${failed[*]}"
  exit 1
fi
echo "all fuzz targets ran without a finding"
