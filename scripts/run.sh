#!/usr/bin/env bash
# The main job: installs what is needed, builds, and runs the suite on the mouse. When no Ostrix
# is plugged in, a virtual mouse is started (in a private demo home, so the user's profiles are
# not touched) and the job runs on it.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
bin="$top/build/release/bin"

say() { printf '\n== %s\n' "$*"; }
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

if "$bin/ostrix-usb-devices" | grep -q 'selected'; then
  say "An Ostrix mouse is plugged in; the job runs on it."
  real=1
else
  real=0
  demo="$top/build/demo-home"
  rm -rf "$demo"
  mkdir -p "$demo"/{home,config,data,runtime}
  chmod 700 "$demo/runtime"
  export HOME="$demo/home" XDG_CONFIG_HOME="$demo/config" XDG_DATA_HOME="$demo/data" XDG_RUNTIME_DIR="$demo/runtime"
  say "No Ostrix mouse is plugged in: starting ostrix-virtual-mouse (demo home $demo)"
  "$bin/ostrix-virtual-mouse" run --strict --log "$demo/transfers.log" &
  pids+=($!)
  for _ in $(seq 100); do
    compgen -G "$XDG_RUNTIME_DIR/ostrix-virtual/*.usb" >/dev/null && break
    sleep 0.05
  done
fi

say "What the suite sees (ostrix-usb-devices)"
"$bin/ostrix-usb-devices" --wait 2000

say "The mouse's slots (ostrixctl status)"
"$bin/ostrixctl" status
active=$("$bin/ostrixctl" status | sed -n 's/^active slot: //p')

work=$(mktemp -d)
say "Reading slot $active into a profile file (ostrixctl read $active)"
"$bin/ostrixctl" read "$active" "$work/slot.pro"
"$bin/ostrixctl" show "$work/slot.pro"

if ((real == 0)); then
  say "Writing it back into slot $active (ostrixctl write $active), then the library"
  "$bin/ostrixctl" write "$active" "$work/slot.pro"
  "$bin/ostrixctl" library list
  refused=$(grep -c '"accepted":false' "$demo/transfers.log" || true)
  say "The virtual mouse logged $(wc -l <"$demo/transfers.log") transfers, $refused refused (strict timing)."
else
  say "With a real mouse the job only reads; 'ostrixctl write $active $work/slot.pro' writes it back."
fi
