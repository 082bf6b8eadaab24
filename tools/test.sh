#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs the whole test suite (unit tests, scenarios and the windowed smoke test), then each
# fuzz program for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSTAVROSKA_SANITIZE=ON
cmake --build build/test
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The windowed tests draw with Mesa's software renderer on a virtual X display.
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
xvfb-run -a -s "-screen 0 1280x800x24" \
  ctest --test-dir build/test --output-on-failure -j "$(nproc)"
# Each fuzz program runs a minute, so a loader that a new change lets crash fails the build.
tools/fuzz.sh "${FUZZ_SECONDS:-60}"
