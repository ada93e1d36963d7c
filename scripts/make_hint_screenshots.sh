#!/usr/bin/env bash
# Makes the screenshots of the in-game hints in docs/ with the headless runner, each on a fresh save
# from the input scripts in docs/screens/hints/: level 1 at PLAY (the finger on the gate's handle),
# then after the drag (GATE pulses), after the free gate (SPEED), after SPEED (INCOME) and after INCOME
# (BALL); and the first corner (level 3) and the first wall (level 7) on a save where the drag was
# learnt on level 1 and the levels before were won with Left Shift and W. Run after building
# (scripts/test.sh or cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() {  # run SAVE SECONDS SCRIPT [more flags]
  local save=$1 seconds=$2 script=$3
  shift 3
  build/app/ballstream run --headless --seconds "$seconds" --save "$tmp/$save.db" --input "$script" "$@" \
    >> "$tmp/$save.log" 2>&1
}
shot() {  # shot SAVE SECONDS SCRIPT OUT
  run "$1" "$2" "$3" --screenshot "docs/$4.png"
  echo "docs/$4.png"
}
hints=docs/screens/hints
shot drag 2.45 docs/screens/levels/play.json hint-drag
shot gate 2.25 $hints/drag.json hint-gate
shot speed 2.75 $hints/drag-gate.json hint-speed
shot income 3.15 $hints/drag-gate-speed.json hint-income
shot ball 3.55 $hints/drag-gate-speed-income.json hint-ball
# The corner comes first on level 3 and the wall on level 7.
run course 3 $hints/drag-win.json                      # level 1, dragged and won
run course 2.5 docs/screens/levels/win-now.json        # level 2
cp "$tmp/course.db" "$tmp/corner.db"
shot corner 2.3 docs/screens/levels/play.json hint-corner
for level in 3 4 5 6; do run course 2.5 docs/screens/levels/win-now.json; done  # to level 7
shot course 2.4 docs/screens/levels/play.json hint-wall
