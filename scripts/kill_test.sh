#!/usr/bin/env bash
# Kills the game with SIGKILL while it plays, wins and saves, over and over, and checks the save after
# each kill: SQLite's integrity check must pass, no file may have been moved aside, and the level number
# (the continuous level index, which only ever grows) must never be lower than after the kill before.
# A run that ends by itself before its kill (a crash, a sanitizer's report) is a failure too.
#
#   scripts/kill_test.sh [KILLS]      200 kills by default; uses build/app/ballstream (built if missing),
#                                     or the executable in $BALLSTREAM_BIN
#
# Each run plays the "Game" scene headless from the same save, so the levels follow one another across
# runs: Left Shift with S starts, the level plays for PLAY_SECONDS of game time (balls spawn, cross the
# gates and fill the goals), W wins (the level is saved at once), R reloads the next level. It is
# killed at a random moment between 0.05 and 1.2 s of real time, often in the middle of a commit. The
# level in play at each kill is counted: every one of the ten levels must have been in play at some
# kill, so a fault on a late level is met. Prints one line per failure and a summary with the kills
# per level; exits 1 when anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."

kills=${1:-200}
levels=10
play_seconds=${PLAY_SECONDS:-20}
bin=${BALLSTREAM_BIN:-build/app/ballstream}
if [ ! -x "$bin" ] && [ -z "${BALLSTREAM_BIN:-}" ]; then
  cmake -S . -B build -G Ninja >/dev/null
  cmake --build build --target ballstream
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
save="$work/save.db"

python3 - "$work/input.json" "$play_seconds" <<'EOF'
import json, sys
play = float(sys.argv[2])
events, t = [], 0.5
while t < 100000:
    events += [{"at": round(t, 3), "keys": ["LeftShift", "S"]},
               {"at": round(t + play, 3), "keys": ["LeftShift", "W"]},
               {"at": round(t + play + 0.2, 3), "keys": ["LeftShift", "R"]}]
    # The reload takes a moment: a start asked for before the new scene is there is refused.
    t += play + 2.0
json.dump(events, open(sys.argv[1], "w"))
EOF

# Prints "ok LEVEL INDEX" or "bad REASON" for the save file.
inspect() {
  python3 - "$save" <<'EOF'
import glob, os, sqlite3, sys
path = sys.argv[1]
moved = glob.glob(path + ".corrupt-*")
if moved:
    print("bad the save was moved aside: " + ", ".join(moved)); sys.exit()
if not os.path.exists(path):
    print("ok 1 1"); sys.exit()
try:
    db = sqlite3.connect("file:" + path + "?mode=ro", uri=True)
    verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
    if verdict != "ok":
        print("bad integrity check: " + verdict); sys.exit()
    tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
    # Killed before it made its table, a new save is level 1, as a fresh game.
    if not tables:
        print("ok 1 1"); sys.exit()
    rows = dict(db.execute("SELECT key, value FROM entries WHERE space = 0").fetchall())
except sqlite3.Error as e:
    print("bad " + str(e)); sys.exit()
print("ok %d %d" % (rows.get("CurrentContinuesLevelIndexStoreKey", 1), rows.get("CurrentLevelIndexStoreKey", 1)))
EOF
}

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
integrity_failures=0
regressions=0
early_ends=0
level=1
first_level=1
declare -A in_play
for ((i = 1; i <= kills; i++)); do
  "$bin" run --headless --scene Game --seconds 100000 --save "$save" --input "$work/input.json" \
    >"$work/out.txt" 2>&1 &
  pid=$!
  sleep "$(python3 -c 'import random; print(round(random.uniform(0.05, 1.2), 3))')"
  kill -9 "$pid" 2>/dev/null || true
  status=0
  wait "$pid" 2>/dev/null || status=$?
  # 137 is the kill; a run whose game time is not over ends no other way.
  if [ "$status" -ne 137 ]; then
    early_ends=$((early_ends + 1))
    echo "kill $i: the run ended by itself with status $status:"
    tail -n 5 "$work/out.txt" | sed 's/^/    /'
  fi
  read -r verdict a b < <(inspect)
  if [ "$verdict" != ok ]; then
    integrity_failures=$((integrity_failures + 1))
    echo "kill $i: $a $b"
    continue
  fi
  if [ "$a" -lt "$level" ]; then
    regressions=$((regressions + 1))
    echo "kill $i: the level went back from $level to $a"
  fi
  level=$a
  in_play[$b]=$((${in_play[$b]:-0} + 1))
done

per_level=""
missing=0
for ((l = 1; l <= levels; l++)); do
  per_level+=" $l:${in_play[$l]:-0}"
  [ "${in_play[$l]:-0}" -gt 0 ] || missing=$((missing + 1))
done
echo "kills: $kills, integrity failures: $integrity_failures, level regressions: $regressions," \
  "runs ended early: $early_ends, level number from $first_level to $level"
echo "kills per level in play:$per_level ($missing of $levels levels never in play)"
[ "$integrity_failures" -eq 0 ] && [ "$regressions" -eq 0 ] && [ "$early_ends" -eq 0 ] &&
  [ "$missing" -eq 0 ] && [ "$level" -gt "$first_level" ]
