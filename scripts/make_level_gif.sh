#!/usr/bin/env bash
# Makes docs/level1.gif, the animated picture of level 1 in the README: frames of the headless runner
# (each a run of its own to that moment, from a fresh save, with docs/screens/levels/play-drag-buy.json:
# PLAY, the gate shortened from both ends, a gate bought) every 0.3 s of the first 12 s, then three
# later moments and the won level, assembled with ImageMagick (installed by scripts/setup.sh). Run after
# building (scripts/test.sh or cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
frame() {  # frame SECONDS NAME
  rm -f "$tmp/save.db"
  build/app/ballstream run --headless --seconds "$1" --save "$tmp/save.db" \
    --input docs/screens/levels/play-drag-buy.json --screenshot "$tmp/$2.png" > "$tmp/run.log" 2>&1
}
n=0
for tenths in $(seq 8 3 120); do
  frame "$(awk -v t="$tenths" 'BEGIN { print t / 10 }')" "$(printf 'a%03d' "$n")"
  n=$((n + 1))
done
frame 20 b1
frame 28 b2
frame 34 b3
frame 40 c1
# 0.2 s a frame (the first 12 s at 1.5 times their speed), then the later moments held a second each
# and the win two and a half. One palette of 40 colours for every frame, without dithering, and each
# frame kept to what changed: about 220 KB.
convert -delay 20 "$tmp"/a*.png -delay 100 "$tmp"/b*.png -delay 250 "$tmp/c1.png" -loop 0 \
  -resize 216x384 +dither -colors 40 +map -fuzz 1.5% -layers OptimizeTransparency docs/level1.gif
echo "docs/level1.gif ($(($(stat -c %s docs/level1.gif) / 1024)) KB)"
