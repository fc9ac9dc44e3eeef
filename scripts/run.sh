#!/usr/bin/env bash
# The main job: installs, builds, and runs the suite.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
echo "Nothing runs yet: the programs arrive with the virtual mouse. The build above succeeded."
