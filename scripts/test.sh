#!/usr/bin/env bash
# The test command: installs what is needed, configures, builds and runs every test with ctest.
# Usage: scripts/test.sh [preset]   (debug by default; release or asan)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${1:-debug}
cd "$top"
scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# Tests that talk over the session bus get a private one.
exec dbus-run-session -- ctest --preset "$preset" -j "$(nproc)"
