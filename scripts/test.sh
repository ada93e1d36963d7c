#!/usr/bin/env bash
# Sets up the machine, builds everything with warnings as errors and runs every test.
#   scripts/test.sh              optimised build with debug info in build/
#   scripts/test.sh --release    release build (-O3, what ships) in build-release/
#   scripts/test.sh --sanitize   address + undefined-behaviour + leak sanitizer build in build-asan/
#   scripts/test.sh --thread     thread sanitizer build in build-tsan/, only what runs more than one
#                                thread: the mixer with the sound device's thread, and the window run
# Tests that need GL or an audio device fail when it cannot be opened; on a machine without one,
# BALLSTREAM_ALLOW_NO_DEVICE=1 makes them skip. CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL
# cap the build and test jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

dir=build
flags=(-DBALLSTREAM_WERROR=ON)
targets=()  # empty: everything
tests=()    # ctest's selection; empty: every test
case "${1:-}" in
  "") ;;
  --release)
    dir=build-release
    flags+=(-DCMAKE_BUILD_TYPE=Release)
    ;;
  --sanitize)
    dir=build-asan
    flags+=(-DBALLSTREAM_SANITIZE=ON -DBALLSTREAM_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
    # Leaks are errors; the suppressions cover only driver libraries, never our code.
    # Not following __tls_get_addr: the leak checker then reads the dynamic TLS table of the GL
    # driver's threads with this glibc and can crash on a stale slot after the tests have passed
    # ("Tracer caught signal 11"); those blocks are heap blocks still reached through the table.
    export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS=print_stacktrace=1
    ;;
  --thread)
    dir=build-tsan
    flags+=(-DBALLSTREAM_SANITIZE_THREAD=ON -DBALLSTREAM_BENCH=OFF)
    # The tests that start the sound device's thread or the window's helper threads, and the game
    # executable the window tests start; the rest of the tree runs on one thread.
    targets=(engine_tests backend_tests app_tests ballstream)
    tests=(-R '^(AudioTest|AudioClipTest|SdlAudioOutputTest|CommandLineTest\.AWindowRun)')
    # The first race ends the process with its report; the suppressions cover only driver libraries.
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp"
    ;;
  *)
    echo "usage: scripts/test.sh [--release | --sanitize | --thread]" >&2
    exit 2
    ;;
esac

cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
if [ ${#targets[@]} -eq 0 ]; then
  cmake --build "$dir"
else
  cmake --build "$dir" --target "${targets[@]}"
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir "$dir" --output-on-failure -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "${tests[@]}"
