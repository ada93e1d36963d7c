#!/usr/bin/env bash
# Makes the layout screenshots in docs/ with the headless runner, from the input scripts in
# docs/screens/layout/: level 1 in play on 19.5:9 and 21:9 phones (the HUD clear of the notch and the
# home bar), a tap on the greyed-out BALL and what it says, and the win's confetti over its panel.
# Run after building (scripts/test.sh or cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shot() {  # shot SCRIPT SECONDS OUT
  build/app/ballstream run --headless --seconds "$2" --save "$tmp/$1.db" \
    --input "docs/screens/layout/$1.json" --screenshot "docs/$3.png" > "$tmp/$1.log" 2>&1
  echo "docs/$3.png"
}
shot tall-19.5x9 4 layout-19.5x9
shot tall-21x9 4 layout-21x9
shot ball-refused 3.9 hud-refused
# Level 1 played as in docs/level1-win.png is won 35.7 s in: 0.6 s later the confetti flies over the
# panel that opened with it.
build/app/ballstream run --headless --seconds 36.3 --save "$tmp/win.db" \
  --input docs/screens/levels/play-drag-buy.json --screenshot docs/win-confetti.png > "$tmp/win.log" 2>&1
echo docs/win-confetti.png
