#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target for a given time, a few at once, each
# from its seed corpus in fuzz/corpus/<target> (regression inputs included: libFuzzer runs them
# all before mutating). Prints per target the inputs executed and the crashes found; exits
# non-zero when any target crashed or failed its property.
#
# Usage: scripts/fuzz.sh [-w WORKERS] [-w TARGET=WORKERS]... [SECONDS_PER_TARGET] [TARGET...]
#        (10 s, one worker and every target by default)
# Environment: FUZZ_PARALLEL targets at once (4), FUZZ_WORKERS processes per target (1),
# FUZZ_WORKERS_<target> for one target (e.g. FUZZ_WORKERS_menu_info=8), FUZZ_BUILD_DIR
# (build/fuzz). A -w on the command line overrides the variable of the same reach; a count for
# one target overrides the count for all. The workers of a target share its corpus folder
# (libFuzzer reloads it every few seconds, so what one finds the others build on); each process
# has a session bus of its own. A long run on an idle machine: the workers of the targets
# running at once about the number of cores.
# Findings go to $FUZZ_BUILD_DIR/findings/<target>/ (crash-*, timeout-*, oom-*); a fixed
# crash's input is copied into fuzz/corpus/<target>/ under a name saying what it found.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

check_count() { # [for what] count
  if ! [[ $2 =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz.sh: the worker count${1:+ $1} must be a whole number from 1 up, not '$2'" >&2
    exit 2
  fi
}

workers=${FUZZ_WORKERS:-1}
declare -A target_workers=()
while [[ ${1:-} == -w ]]; do
  value=${2:?"-w needs a worker count, or TARGET=COUNT"}
  shift 2
  if [[ $value == *=* ]]; then
    check_count "for ${value%%=*}" "${value#*=}"
    target_workers[${value%%=*}]=${value#*=}
  else
    workers=$value
  fi
done
check_count "" "$workers"
seconds=${1:-10}
shift || true
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: the time per target must be a whole number of seconds from 1 up, not '$seconds'" >&2
  exit 2
fi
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
for target in "${!target_workers[@]}"; do
  if ! grep -qxF -- "$target" "$build/fuzz-targets.txt"; then
    echo "fuzz.sh: -w names '$target', which is no fuzz target (see $build/fuzz-targets.txt)" >&2
    exit 2
  fi
done

# The worker count of each target: its own -w, its own variable, the common count.
declare -A count_of=()
for target in "${targets[@]}"; do
  variable=FUZZ_WORKERS_$target
  count_of[$target]=${target_workers[$target]:-${!variable:-$workers}}
  check_count "for $target" "${count_of[$target]}"
done

results=$build/fuzz-results
rm -rf "$results"
mkdir -p "$results"

run_one() {
  local target=$1 workers=$2 work=$build/corpus/$1 findings=$build/findings/$1
  mkdir -p "$work" "$findings"
  # Seeds and regression inputs join the grown corpus of earlier runs.
  cp -n "$top/fuzz/corpus/$target/"* "$work/" 2>/dev/null || true
  local before
  before=$(find "$findings" -type f | wc -l)
  local pids=() worker
  for ((worker = 1; worker <= workers; worker++)); do
    # A bus of its own per process: bus_message's agents would otherwise hear each other.
    # No leak checks (see ASAN_OPTIONS above): with them libFuzzer runs every input that ends
    # with more allocations than frees a second time, which Qt's caches make most of them.
    (cd "$findings" && exec dbus-run-session -- "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=2048 -max_len=8192 -detect_leaks=0 -print_final_stats=1 -artifact_prefix="$findings/" "$work") \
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
  echo "$target $executed $crashes $rc $workers" > "$results/$target.result"
}
export -f run_one
export build top seconds results

for target in "${targets[@]}"; do
  echo "$target ${count_of[$target]}"
done | xargs -P "$parallel" -n 2 bash -c 'run_one "$@"' _

status=0
printf '%-16s %8s %16s %12s %8s\n' target workers inputs "per second" crashes
for target in "${targets[@]}"; do
  if [[ -f $results/$target.result ]]; then
    read -r name executed crashes rc count < "$results/$target.result"
  else
    name=$target executed=0 crashes=1 rc=none count=${count_of[$target]}
  fi
  printf '%-16s %8s %16s %12s %8s\n' "$name" "$count" "$executed" "$((executed / seconds))" "$crashes"
  if [[ $crashes -ne 0 ]]; then
    status=1
    echo "  $target failed (exit $rc); logs: $results/$target.*.log; inputs: $build/findings/$target/" >&2
    grep -h -m3 -E 'PROPERTY FAILED|ERROR: |SUMMARY' "$results/$target".*.log | sed 's/^/    /' >&2 || true
  fi
done
exit $status
