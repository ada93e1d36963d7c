#!/usr/bin/env bash
# The sanitizer soak: the autoplay bot plays the game in the address + undefined-behaviour + leak
# sanitizer build, with the options of scripts/test.sh --sanitize, and any report, crash or failed exit
# is a failure.
#
#   scripts/soak.sh [MINUTES]     10 by default; uses build-asan/app/ballstream (built as
#                                 scripts/test.sh --sanitize builds it when missing), or $BALLSTREAM_BIN
#
# Headless, the bot plays each of the ten levels in turn, starting every level from the save (autoplay
# --level L), until the time is spent; a level that takes long to win cannot keep the later levels from
# being played, so a fault on a late level is met. Then, when Xvfb is there, the window plays the first
# and the last level for WINDOW_SECONDS each under a virtual X server (the path of a player's run: the
# SDL window, GL under Mesa, the sound device). Prints one line per run and a summary per level; exits
# 1 when anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-10}
levels=10
level_seconds=${LEVEL_SECONDS:-1200}  # game time a headless level may take before the bot gives up
window_seconds=${WINDOW_SECONDS:-30}
bin=${BALLSTREAM_BIN:-build-asan/app/ballstream}
if [ ! -x "$bin" ] && [ -z "${BALLSTREAM_BIN:-}" ]; then
  cmake -S . -B build-asan -G Ninja -DBALLSTREAM_WERROR=ON -DBALLSTREAM_SANITIZE=ON -DBALLSTREAM_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build build-asan --target ballstream
fi

# As scripts/test.sh --sanitize: leaks are errors, suppressed only in libraries that are not ours. A
# report makes the run exit 1 (or abort), which is how it is counted.
export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
declare -A runs wins played
# run NAME CMD...: runs one game, prints its line, counts a failure with the end of its output.
run() {
  local name=$1
  shift
  local status=0
  "$@" --report "$work/report.json" >"$work/out.txt" 2>&1 || status=$?
  local found
  found=$(grep -cE "ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: " "$work/out.txt" || true)
  local line
  line=$(grep -E "^level [0-9]+:" "$work/out.txt" | tail -n 1 || true)
  echo "$name: exit $status, sanitizer lines $found; ${line:-no level line}"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failures=$((failures + 1))
    grep -E -A12 "ERROR: |runtime error:" "$work/out.txt" | head -n 40 | sed 's/^/    /' || true
    [ "$found" -ne 0 ] || tail -n 8 "$work/out.txt" | sed 's/^/    /'
  fi
}

start=$SECONDS
end=$((start + minutes * 60))
cycle=0
while :; do
  cycle=$((cycle + 1))
  for ((l = 1; l <= levels; l++)); do
    # Every level of the first cycle is played whatever the time; later cycles stop when it is spent.
    if [ "$cycle" -gt 1 ] && [ "$SECONDS" -ge "$end" ]; then break 2; fi
    SDL_VIDEODRIVER=offscreen run "headless level $l" \
      "$bin" autoplay --headless --level "$l" --levels 1 --seconds "$level_seconds"
    runs[$l]=$((${runs[$l]:-0} + 1))
    played[$l]=$(python3 -c 'import json,sys; print(round(sum(r["seconds"] for r in json.load(open(sys.argv[1]))) + float(sys.argv[2]), 1))' \
      "$work/report.json" "${played[$l]:-0}" 2>/dev/null || echo "${played[$l]:-0}")
    if python3 -c 'import json,sys; sys.exit(0 if any(r["won"] for r in json.load(open(sys.argv[1]))) else 1)' \
      "$work/report.json" 2>/dev/null; then
      wins[$l]=$((${wins[$l]:-0} + 1))
    fi
  done
  [ "$SECONDS" -lt "$end" ] || break
done
headless_minutes=$(python3 -c "print(round(($SECONDS - $start) / 60, 1))")

window="skipped (no Xvfb)"
if command -v xvfb-run >/dev/null; then
  for l in 1 "$levels"; do
    SDL_VIDEODRIVER=x11 run "window level $l" xvfb-run -a -s "-screen 0 540x960x24" \
      "$bin" autoplay --level "$l" --levels 1 --seconds "$window_seconds"
  done
  window="levels 1 and $levels, $window_seconds s each"
fi

summary=""
for ((l = 1; l <= levels; l++)); do
  summary+=" $l:${wins[$l]:-0}/${runs[$l]:-0}(${played[$l]:-0}s)"
done
echo "soak: $headless_minutes min headless over $cycle cycle(s), window $window; failures: $failures"
echo "levels won/played (game seconds):$summary"
[ "$failures" -eq 0 ]
