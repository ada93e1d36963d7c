#!/usr/bin/env bash
# Makes the play screenshots in docs/ with the headless runner, from the input scripts in
# docs/screens/levels/: level 1 just after PLAY, level 1 mid-way with its gate shortened and two gates
# bought, level 1 won, and level 2 with the camera gliding from its first chunk to its second (played
# on the save that level 1 was won on). Run after building (scripts/test.sh or cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shot() {  # shot SAVE SECONDS SCRIPT OUT
  build/app/ballstream run --headless --seconds "$2" --save "$tmp/$1.db" --input "docs/screens/levels/$3.json" \
    --screenshot "docs/$4.png" > "$tmp/$4.log" 2>&1
  echo "docs/$4.png"
}
shot start 3 play level1-start
shot mid 4.2 play-drag-buy level1-mid
shot won 30 play level1-win
shot won 28 play level2-glide
