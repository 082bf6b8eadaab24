#!/usr/bin/env bash
# Times the game's cold start to its first frame against a bare SDL2 + OpenGL window that
# clears once and swaps (bench/bare_window), both under one Xvfb display with Mesa's software
# renderer, and reports the medians and their ratio.
#
#   tools/cold_start.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR (default build/release) must hold `stavroska` and `bare_window`; build them first:
#   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
#   cmake --build build/release --target stavroska bare_window
# Each run is a whole process: start, the first frame on screen, and the exit. The game starts
# its first scene (the menu) with an empty data folder, as on a first launch. One run of each
# is made first and not counted, so both find the files in the page cache.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
runs="${2:-5}"
case "$runs" in '' | *[!0-9]* | 0) echo "cold_start.sh: RUNS must be a whole number above 0" >&2; exit 2 ;; esac
for program in stavroska bare_window; do
    if [[ ! -x "$build/$program" ]]; then
        echo "cold_start.sh: $build/$program is missing; build it first (see the top of this script)" >&2
        exit 2
    fi
done
command -v xvfb-run > /dev/null || { echo "cold_start.sh: xvfb-run is missing (apt-get install xvfb)" >&2; exit 2; }

data="$(mktemp -d /tmp/stavroska-cold-start-XXXXXX)"
trap 'rm -rf "$data"' EXIT

export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
# The runs share one display; starting Xvfb is not part of either program's start.
xvfb-run -a -s "-screen 0 1280x800x24" bash -s "$build" "$runs" "$data" <<'INNER'
set -euo pipefail
build="$1" runs="$2" data="$3"
# Seconds one command takes, start to exit.
seconds() {
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null 2>&1 || { echo "cold_start.sh: failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    awk -v ns=$((end - start)) 'BEGIN { printf "%.3f", ns / 1e9 }'
}
game() {
    rm -rf "$data/store"
    "$build/stavroska" --frames 1 --data-dir "$data/store"
}
bare() { "$build/bare_window"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

seconds bare > /dev/null
seconds game > /dev/null
bareTimes=() gameTimes=()
for ((i = 0; i < runs; ++i)); do  # alternated, so a drift in the machine's speed hits both
    bareTimes+=("$(seconds bare)")
    gameTimes+=("$(seconds game)")
done
bareMedian=$(printf '%s\n' "${bareTimes[@]}" | median)
gameMedian=$(printf '%s\n' "${gameTimes[@]}" | median)
echo "bare window: ${bareTimes[*]} s (median $bareMedian s)"
echo "game:        ${gameTimes[*]} s (median $gameMedian s)"
awk -v g="$gameMedian" -v b="$bareMedian" 'BEGIN { printf "cold start ratio: %.2fx (target 3x or less)\n", g / b }'
INNER
