#!/usr/bin/env bash
# The main job: installs what is needed, builds, and runs the suite on the mouse. When no Ostrix
# is plugged in, a virtual mouse is started (in a private demo home, so the user's profiles are
# not touched) and everything runs on it: the agent follows its buttons, ostrixctl reads and
# writes its slots, and ostrix-option opens on the display (or on a private Xvfb, photographed).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
bin="$top/build/release/bin"

say() { printf '\n== %s\n' "$*"; }
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [[ -z ${bus_pid:-} ]] || kill "$bus_pid" 2>/dev/null || true
}
trap cleanup EXIT

scripts/install-deps.sh
mkdir -p build
if [[ -x $bin/ostrix-option ]]; then
  say "Building the programs (release preset, build/release)"
else
  say "Building the programs (release preset, build/release; the first build takes a minute)"
fi
started=$SECONDS
cmake --preset release >build/release-configure.log 2>&1 || { cat build/release-configure.log >&2; exit 1; }
cmake --build --preset release
echo "Built in $((SECONDS - started)) s."

# The agent and the tools talk over the session bus; a console without one gets a private one
# (its own messages go to a log, not to the console).
if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
  { read -r DBUS_SESSION_BUS_ADDRESS && read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>build/session-bus.log)
  export DBUS_SESSION_BUS_ADDRESS
fi

if "$bin/ostrix-usb-devices" 2>/dev/null | grep -q '<- selected'; then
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

logs=${demo:-$(mktemp -d)}
say "Starting the agent (ostrix-daemon --verbose, so its log shows each report); its console goes to $logs/agent.log"
"$bin/ostrix-daemon" --verbose --option-path "$bin/ostrix-option" >"$logs/agent.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:com.brafo.OstrixDaemon 2>/dev/null | grep -q 'boolean true' && break
  sleep 0.05
done
sleep 1.5 # the agent resets the mouse once when it finds it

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

  say "Pressing the virtual mouse's DPI-up button: what the agent posts on the session bus"
  dbus-monitor --session "type='signal',interface='com.brafo.Ostrix',member='OstrixDevStatus'" >"$work/bus.txt" 2>/dev/null &
  monitor=$!
  sleep 0.5
  "$bin/ostrix-virtual-mouse" press 5
  sleep 1
  kill "$monitor" 2>/dev/null || true
  grep -A20 'member=OstrixDevStatus' "$work/bus.txt" | grep -E 'member=|string|int32' || echo "(no signal seen)"
  echo "The agent logged:"
  { grep -E 'Report:|DPI level' "$logs/agent.log" || echo "(no report line yet)"; } | tail -n 3 | sed 's/^/  /'

  refused=$(grep -c '"accepted":false' "$demo/transfers.log" || true)
  say "The virtual mouse logged $(wc -l <"$demo/transfers.log") transfers, $refused refused (strict timing)."
else
  say "With a real mouse the job only reads; 'ostrixctl write $active $work/slot.pro' writes it back."
fi
rm -rf "$work"

say "The configuration application (ostrix-option)"
OSTRIX_BIN="$bin" demo="${demo:-$top/build/demo-home}" "$top/scripts/run-app.sh" --wait
