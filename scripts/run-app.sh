#!/usr/bin/env bash
# Starts the configuration application ostrix-option beside a running mouse (real or virtual)
# and agent, waits for its window and saves a screenshot of it. On the user's display ($DISPLAY)
# the application stays open; without a display it runs on a private Xvfb, is photographed and
# closed again. Called by scripts/run.sh with its environment (demo home, session bus).
# With --wait it returns only when the user has closed the window, so a caller that stops the
# mouse and the agent at its end does not pull them away under the open window.
set -euo pipefail
wait_for_close=0
[[ ${1:-} == --wait ]] && wait_for_close=1
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${OSTRIX_BIN:-$top/build/release/bin}
shots=${demo:-$top/build/demo-home}
shot="$shots/ostrix-option.png"
mkdir -p "$shots"

for tool in xdotool import; do
  command -v "$tool" >/dev/null || { echo "run-app: $tool is missing; run scripts/install-deps.sh" >&2; exit 1; }
done

# The window id once ostrix-option's main window is mapped, or nothing after 15 s.
wait_for_window() {
  local pid=$1
  for _ in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || return 1
    local id
    id=$(xdotool search --onlyvisible --pid "$pid" --name '^Ostrix Option$' 2>/dev/null | head -n 1 || true)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

log="$shots/ostrix-option.log"
if [[ -n ${DISPLAY:-} ]]; then
  echo "Starting ostrix-option on your display $DISPLAY; its console goes to $log"
  # Detached, so it stays when the calling job ends.
  setsid "$bin/ostrix-option" >"$log" 2>&1 </dev/null &
  app=$!
  if ! window=$(wait_for_window "$app"); then
    echo "run-app: the ostrix-option window did not appear; see $log" >&2
    exit 1
  fi
  sleep 0.5 # let the first frame be painted
  import -window "$window" "$shot"
  echo "The main window is open (pid $app); a screenshot is in $shot"
  if ((wait_for_close)); then
    echo "Close the window (or press Cancel) to end."
    wait "$app" || true
  fi
  exit 0
fi

command -v Xvfb >/dev/null || { echo "run-app: no display and no Xvfb; run scripts/install-deps.sh" >&2; exit 1; }
echo "No display: running ostrix-option on a private Xvfb for a screenshot; its console goes to $log"
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$fifo"
rm -f "$fifo"
export DISPLAY=":$number"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
"$bin/ostrix-option" >"$log" 2>&1 </dev/null &
app=$!
stop() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
trap stop EXIT
if ! window=$(wait_for_window "$app"); then
  echo "run-app: the ostrix-option window did not appear; see $log" >&2
  exit 1
fi
xdotool mousemove 0 0 # the pointer starts over the window's centre; no caption should look hovered
sleep 0.5
import -window root "$shot"
echo "Screenshot of the main window (on Xvfb $DISPLAY): $shot"
