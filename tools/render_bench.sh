#!/usr/bin/env bash
# Times rendered frames of the Main scene (the desk, the crowd at the checkpoint, the town and
# the house) as the renderer's speed target is measured: a Release build in its own folder,
# a virtual X display, Mesa's software renderer with two threads and an 800 x 500 window.
# Prints each view's frame time median, p95 and p99 in milliseconds.
#
#   tools/render_bench.sh                  # build in build/render-bench and run
#   RENDER_SHOTS=/tmp/shots tools/render_bench.sh   # also a screenshot of every view there
#   RENDER_SHADOWS=on tools/render_bench.sh         # with sun shadows (off on llvmpipe)
#
# The figures drift with the machine's load; compare builds in runs made one after the other.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${RENDER_BENCH_BUILD:-build/render-bench}
# GCC 12 at -O3 wrongly flags a nonnull comparison inside a lambda in type_codecs.h.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-Wno-nonnull-compare \
    ${RENDER_BENCH_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD" --target stavroska_bench -j "${JOBS:-4}"
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2
export SDL_AUDIODRIVER=dummy
if [[ -n ${RENDER_SHOTS:-} ]]; then export STAVROSKA_RENDER_SHOTS=$RENDER_SHOTS; fi
if [[ -n ${RENDER_SHADOWS:-} ]]; then export STAVROSKA_RENDER_SHADOWS=$RENDER_SHADOWS; fi
xvfb-run -a -s "-screen 0 1280x800x24" \
    "$BUILD/stavroska_bench" --benchmark_filter='BM_RenderedFrame' \
    --benchmark_counters_tabular=true "$@"
