#!/usr/bin/env bash
# The test command: installs what is needed, configures, builds and runs every test with ctest.
# Usage: scripts/test.sh [preset]   (debug by default; release-tests or asan)
# With the debug preset (what CI runs) the Debian package check, a short fuzz run and the whole
# suite under the address and undefined-behaviour sanitizers follow the normal suite. Each
# phase says when it starts and how long it took; the first failing phase ends the run.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-debug}
cd "$top"
scripts/install-deps.sh

timings=()
phase() { # NAME COMMAND...
  local name=$1 started=$SECONDS
  shift
  printf '\n== %s\n' "$name"
  if ! "$@"; then
    printf '\n== %s FAILED after %d s\n' "$name" $((SECONDS - started)) >&2
    exit 1
  fi
  timings+=("$(printf '%-40s %5d s' "$name" $((SECONDS - started)))")
}
build() { cmake --preset "$1" >/dev/null && cmake --build --preset "$1"; }
# Tests that talk over the session bus get a private one.
suite() { dbus-run-session -- ctest --preset "$1" -j "$(nproc)"; }
# About a minute: every fuzz target for 30 s, six at a time (long runs: see fuzz/README.md).
fuzz() { FUZZ_PARALLEL=6 scripts/fuzz.sh 30; }

phase "build ($preset)" build "$preset"
phase "suite ($preset)" suite "$preset"
if [[ $preset == debug ]]; then
  # Builds the release tree's package and checks it (label package; alone: ctest --preset package).
  phase "package" suite package
  phase "fuzz" fuzz
  phase "build (asan)" build asan
  phase "suite (asan)" suite asan
fi
printf '\n== All phases passed\n'
printf '%s\n' "${timings[@]}"
