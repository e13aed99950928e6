#!/usr/bin/env bash
# Plays the desktop window as a player would, on a virtual X display: waits for the window, drags
# the mouse from below the worker to the left so the joystick walks it west over the first oil
# pump, whose cans jump on, and on towards the fence, captures the window and closes it with
# Escape. Every step is slow enough for a game that draws few frames a second (a sanitizer build
# on a busy machine): the press is seen where it began, and the walk is long enough to reach the
# pump, while a fast game walks on past it with its cans.
#   play_in_window.sh OILSITE OUTPUT_FOLDER
# Writes OUTPUT_FOLDER/window.png and OUTPUT_FOLDER/oilsite.log (what the game printed). Exits 77
# when no virtual display can start here, 1 when anything else goes wrong.
set -uo pipefail
oilsite=$1
out=$2
mkdir -p "$out"
rm -f "$out/window.png" "$out/oilsite.log"

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "play_in_window: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done

# Xvfb picks a free display and tells its number through a file descriptor.
displays=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$displays" 2>"$out/xvfb.log" &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -f "$displays"
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$displays" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$displays" ]; then
  echo "play_in_window: Xvfb cannot start here: $(tail -n 3 "$out/xvfb.log" | tr '\n' ' ')"
  exit 77
fi
export DISPLAY=":$(head -n 1 "$displays")"

"$oilsite" --data-dir "$out/data" >"$out/oilsite.log" 2>&1 &
game=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Oil Site$' | head -n 1)
if [ -z "$window" ]; then
  echo "play_in_window: the game's window did not show within 30 s"
  cat "$out/oilsite.log"
  exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$window")"
# The pumps fill while the window settles.
sleep 6
x=$((X + WIDTH / 2))
y=$((Y + HEIGHT * 3 / 4))
xdotool mousemove --sync "$x" "$y" mousedown 1
sleep 0.5
for step in 1 2 3 4 5 6; do
  xdotool mousemove --sync $((x - step * 25)) "$y"
  sleep 0.1
done
sleep 4
xdotool mouseup 1
sleep 2.5
import -window "$window" "$out/window.png"
xdotool windowfocus --sync "$window" key Escape
for _ in $(seq 100); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game" 2>/dev/null; then
  echo "play_in_window: the window did not close on Escape"
  exit 1
fi
wait "$game"
status=$?
game=""
cat "$out/oilsite.log"
exit "$status"
