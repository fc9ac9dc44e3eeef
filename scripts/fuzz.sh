#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target for a given time, a few at once, each
# from its seed corpus in fuzz/corpus/<target> (regression inputs included: libFuzzer runs them
# all before mutating). Prints per target the inputs executed and the crashes found; exits
# non-zero when any target crashed or failed its property.
#
# Usage: scripts/fuzz.sh [-w WORKERS] [SECONDS_PER_TARGET] [TARGET...]
#        (10 s, one worker and every target by default)
# Environment: FUZZ_PARALLEL targets at once (4), FUZZ_WORKERS processes per target (1; -w
# overrides it), FUZZ_BUILD_DIR (build/fuzz). The workers of a target share its corpus folder
# (libFuzzer reloads it every few seconds, so what one finds the others build on); each process
# has a session bus of its own. A long run on an idle machine: FUZZ_PARALLEL x FUZZ_WORKERS
# about the number of cores.
# Findings go to $FUZZ_BUILD_DIR/findings/<target>/ (crash-*, timeout-*, oom-*); a fixed
# crash's input is copied into fuzz/corpus/<target>/ under a name saying what it found.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
workers=${FUZZ_WORKERS:-1}
if [[ ${1:-} == -w ]]; then
  workers=${2:?"-w needs a worker count"}
  shift 2
fi
if ! [[ $workers =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: the worker count must be a whole number from 1 up, not '$workers'" >&2
  exit 2
fi
seconds=${1:-10}
shift || true
parallel=${FUZZ_PARALLEL:-4}
build=${FUZZ_BUILD_DIR:-$top/build/fuzz}
cd "$top"

# Debian's Qt is not instrumented and keeps process-wide objects to the end, so leaks are not
# findings here.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzz_all

if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  mapfile -t targets < "$build/fuzz-targets.txt"
fi

results=$build/fuzz-results
rm -rf "$results"
mkdir -p "$results"

run_one() {
  local target=$1 work=$build/corpus/$1 findings=$build/findings/$1
  mkdir -p "$work" "$findings"
  # Seeds and regression inputs join the grown corpus of earlier runs.
  cp -n "$top/fuzz/corpus/$target/"* "$work/" 2>/dev/null || true
  local before
  before=$(find "$findings" -type f | wc -l)
  local pids=() worker
  for ((worker = 1; worker <= workers; worker++)); do
    # A bus of its own per process: bus_message's agents would otherwise hear each other.
    (cd "$findings" && exec dbus-run-session -- "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 -artifact_prefix="$findings/" "$work") \
        > "$results/$target.$worker.log" 2>&1 &
    pids+=($!)
  done
  local rc=0 pid
  for pid in "${pids[@]}"; do
    wait "$pid" || rc=$?
  done
  local executed=0 units log
  for log in "$results/$target".*.log; do
    units=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | awk '{print $2}')
    executed=$((executed + ${units:-0}))
  done
  local crashes
  crashes=$(( $(find "$findings" -type f | wc -l) - before ))
  if [[ $rc -ne 0 && $crashes -eq 0 ]]; then
    crashes=1 # died without leaving an input (e.g. the target could not start)
  fi
  echo "$target $executed $crashes $rc" > "$results/$target.result"
}
export -f run_one
export build top seconds results workers

printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ {}

status=0
printf '%-16s %16s %8s\n' target inputs crashes
for target in "${targets[@]}"; do
  if [[ -f $results/$target.result ]]; then
    read -r name executed crashes rc < "$results/$target.result"
  else
    name=$target executed=0 crashes=1 rc=none
  fi
  printf '%-16s %16s %8s\n' "$name" "$executed" "$crashes"
  if [[ $crashes -ne 0 ]]; then
    status=1
    echo "  $target failed (exit $rc); logs: $results/$target.*.log; inputs: $build/findings/$target/" >&2
    grep -h -m3 -E 'PROPERTY FAILED|ERROR: |SUMMARY' "$results/$target".*.log | sed 's/^/    /' >&2 || true
  fi
done
exit $status
