#!/usr/bin/env bash
# Makes the play screenshots in docs/ with the headless runner, from the input scripts in
# docs/screens/levels/: level 1 just after PLAY, level 1 with its gate shortened from both ends and a
# gate bought, level 1 won, level 2 with the camera gliding from its first chunk to its second (played
# on the save that level 1 was won on), and the first chunks of levels 4, 7 and 10 as a player plays
# them (the saves get there by winning each level before with Left Shift and W). Run after building
# (scripts/test.sh or cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() {  # run SAVE SECONDS SCRIPT [more flags]
  local save=$1 seconds=$2 script=$3
  shift 3
  build/app/ballstream run --headless --seconds "$seconds" --save "$tmp/$save.db" \
    --input "docs/screens/levels/$script.json" "$@" >> "$tmp/$save.log" 2>&1
}
shot() {  # shot SAVE SECONDS SCRIPT OUT
  run "$1" "$2" "$3" --screenshot "docs/$4.png"
  echo "docs/$4.png"
}
reach() {  # reach SAVE LEVEL: wins every level before LEVEL on a fresh save
  for ((level = 1; level < $2; level++)); do run "$1" 2.5 win-now; done
}
shot start 3 play level1-start
shot mid 9 play-drag-buy level1-mid
shot won 40 play-drag-buy level1-win
# The glide starts when chunk 2 is reached; a first run finds when that is.
cp "$tmp/won.db" "$tmp/glide.db"
run glide 80 level2-player
at=$(sed -n 's/.*Chunk 2 reached => .*(\([0-9.]*\) s since start).*/\1/p' "$tmp/glide.log" | head -1)
cp "$tmp/won.db" "$tmp/glide2.db"
shot glide2 "$(awk -v t="$at" 'BEGIN { print t + 0.8 }')" level2-player level2-glide
for level in 4 7 10; do
  reach "level$level" "$level"
  shot "level$level" 12 "level$level-player" "level$level-play"
done
