#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it. Extra arguments go to ballstream.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DBALLSTREAM_WERROR=ON >/dev/null
cmake --build build --target ballstream
exec ./build/app/ballstream "$@"
