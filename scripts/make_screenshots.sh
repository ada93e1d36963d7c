#!/usr/bin/env bash
# Makes the menu screenshots in docs/ with the headless runner: each docs/screens/<name>.json is an
# input script played on a fresh save, and the frame after 3.6 s is written to docs/menu-<name>.png.
# Run after building (scripts/test.sh or cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for script in docs/screens/*.json; do
  name=$(basename "$script" .json)
  build/app/ballstream run --headless --seconds 3.6 --save "$tmp/$name.db" --input "$script" \
    --screenshot "docs/menu-$name.png" > "$tmp/$name.log" 2>&1
  echo "docs/menu-$name.png"
done
