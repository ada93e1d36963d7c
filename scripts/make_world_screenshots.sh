#!/usr/bin/env bash
# Makes the screenshots in docs/ of the ads, the gifts and the Creative scene with the headless runner:
# the banner during level 1, a gift in the stream of level 2 and the same gift breaking (seed 3 puts
# it in the middle of the stream), the test interstitial over level 3 after its first 60 s of play,
# the Creative scene while the cannon is aimed, and the Basket scene after its fourth throw. Levels 2 and 3 are reached on a fresh save by
# winning the levels before them with the win shortcut. Run after building (scripts/test.sh or
# cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() { build/app/ballstream run --headless "$@" >> "$tmp/log.txt" 2>&1; }
# PLAY at 1 s; the same with the win shortcut (Left Shift with W) at 2 s.
cat > "$tmp/play.json" <<'JSON'
[{"at": 1.0, "finger": 0, "phase": "down", "x": 270, "y": 290},
 {"at": 1.05, "finger": 0, "phase": "up", "x": 270, "y": 290}]
JSON
cat > "$tmp/win.json" <<'JSON'
[{"at": 1.0, "finger": 0, "phase": "down", "x": 270, "y": 290},
 {"at": 1.05, "finger": 0, "phase": "up", "x": 270, "y": 290},
 {"at": 2.0, "keys": ["LeftShift", "W"]}]
JSON
# save_at LEVEL: a fresh save whose next game is that level.
save_at() {
  rm -f "$tmp/save.db"*
  for ((level = 1; level < $1; ++level)); do run --seconds 3 --save "$tmp/save.db" --input "$tmp/win.json"; done
}
shot() {  # shot OUT ARGS...: the last frame of the run
  local out=$1
  shift
  run "$@" --screenshot "docs/$out.png"
  echo "docs/$out.png"
}
save_at 1
shot ad-banner --seconds 8 --save "$tmp/save.db" --input "$tmp/play.json"
for out_seconds in gift:14 gift-break:16.7; do
  save_at 2
  shot "${out_seconds%%:*}" --seed 3 --seconds "${out_seconds##*:}" --save "$tmp/save.db" --input "$tmp/play.json"
done
save_at 3
shot ad-interstitial --seconds 63 --save "$tmp/save.db" --input "$tmp/play.json"
shot creative --scene Creative --seconds 1.25 --input docs/creative/aim.json
shot basket --scene Basket --seconds 7.9
