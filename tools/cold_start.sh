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
# Each run is timed from the launch of the process to the moment its first frame is on screen,
# which both print (the game with --first-frame-clock); closing down afterwards is not counted.
# The game starts its first scene (the menu) with an empty data folder, as on a first launch.
# One run of each is made first and not counted, so both find the files in the page cache.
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
# Seconds from launching a command to the first frame it reports on screen.
seconds() {
    local start output shown
    start=$(date +%s.%N)
    output=$("$@" 2> /dev/null) || { echo "cold_start.sh: failed: $*" >&2; exit 1; }
    shown=$(sed -n 's/^first frame shown at //p' <<< "$output")
    [[ -n $shown ]] || { echo "cold_start.sh: no first frame reported by $*" >&2; exit 1; }
    awk -v start="$start" -v shown="$shown" 'BEGIN { printf "%.3f", shown - start }'
}
game() {
    rm -rf "$data/store"
    "$build/stavroska" --frames 1 --first-frame-clock --data-dir "$data/store"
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
