#!/usr/bin/env bash
# The test command: installs what is needed, configures, builds and runs every test with ctest.
# Usage: scripts/test.sh [preset]   (debug by default; release or asan)
# With the debug preset (what CI runs) a short fuzz run and the whole suite under the address and
# undefined-behaviour sanitizers follow the normal suite.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-debug}
cd "$top"
scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# Tests that talk over the session bus get a private one.
dbus-run-session -- ctest --preset "$preset" -j "$(nproc)"
if [[ $preset == debug ]]; then
  # About a minute: every fuzz target for 30 s, six at a time (long runs: see fuzz/README.md).
  FUZZ_PARALLEL=6 scripts/fuzz.sh 30
  cmake --preset asan >/dev/null
  cmake --build --preset asan
  dbus-run-session -- ctest --preset asan -j "$(nproc)"
fi
