#!/usr/bin/env bash
# Makes docs/inspector-level1.png, docs/inspector-tooltip.png and docs/content-problem.png from a real
# window under Xvfb, driven with xdotool as a person would: PLAY, then F1 during level 1 and two taps on
# the gate (the first finds its trigger, the second the gate), so the shot shows the scene tree, the
# gate's fields, the stats graph and the physics drawing; then the pointer resting on one of the gate's
# fields, showing its tooltip; then a level file broken by hand while the game runs, with the
# check-content line on screen. Works on a copy of the content folder. Run after building.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 540x960x24 > "$tmp/xvfb.log" 2>&1 &
xvfb=$!
game=
cleanup() {
  [ -n "$game" ] && kill "$game" 2> /dev/null || true
  kill "$xvfb" 2> /dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
export DISPLAY=$display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
cp -r content "$tmp/content"
sleep 1
build/app/ballstream run --content "$tmp/content" --save "$tmp/save.db" --seconds 60 > "$tmp/log.txt" 2>&1 &
game=$!
window=
for _ in $(seq 50); do
  window=$(xdotool search --name Ballstream 2> /dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "no game window" >&2; cat "$tmp/log.txt" >&2; exit 1; }
sleep 2
xdotool mousemove --window "$window" 270 670 click 1  # PLAY
sleep 4
xdotool key --window "$window" F1
sleep 0.5
xdotool mousemove --window "$window" 250 322
sleep 0.3
xdotool click 1
sleep 0.5
xdotool click 1
sleep 1
import -window "$window" docs/inspector-level1.png
echo docs/inspector-level1.png
# The pointer resting on the gate's startLength row shows its description and unit. A jump straight to
# the row leaves the row unhovered; a small move after it is what the window sees as the pointer moving.
xdotool mousemove --window "$window" 358 431
sleep 0.2
xdotool mousemove_relative 2 2
sleep 0.6
import -window "$window" docs/inspector-tooltip.png
echo docs/inspector-tooltip.png
xdotool key --window "$window" F1
sed -i 's/"startLength": 2.2/"startLength": "long"/' "$tmp/content/prefabs/levels/Level1.json"
sleep 1.5
import -window "$window" docs/content-problem.png
echo docs/content-problem.png
