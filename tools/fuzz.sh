#!/usr/bin/env bash
# Builds the fuzz programs with clang and runs each for SECONDS (default 60), all at once.
# Exits 1 when any of them finds a crash, a leak or a hang; the input that did it is in
# build/fuzz/findings/<target>/. Once the fault is mended, keep that input under
# fuzz/regressions/<target>/ so the ordinary test suite replays it.
#   tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
case "$seconds" in ''|*[!0-9]*) echo "usage: tools/fuzz.sh [SECONDS]" >&2; exit 2 ;; esac

tools/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DSTAVROSKA_FUZZ=ON -DSTAVROSKA_FRONTEND=OFF >/dev/null
targets=(scene store scenario png audio model)
cmake --build build/fuzz --target "${targets[@]/#/fuzz_}"

# Seeds: the game's own files of each kind, read only; new finds go to build/fuzz/corpus.
seeds() {
  case "$1" in
    scene) echo scenes/test scenes/main ;;
    store) echo fuzz/corpus/store ;;
    scenario) echo tests/scenarios ;;
    png) echo fuzz/corpus/png assets/images ;;
    audio) echo fuzz/corpus/audio ;;
    model) echo fuzz/corpus/model assets/models/booth ;;
  esac
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t" "build/fuzz/findings/$t"
  existing=()
  for d in $(seeds "$t"); do [ -d "$d" ] && existing+=("$d"); done
  ./build/fuzz/fuzz/fuzz_"$t" "build/fuzz/corpus/$t" "${existing[@]}" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/findings/$t/" \
    >"build/fuzz/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then status=clean; else status=FAILED; failed=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/$t.log" | grep -o '[0-9]*$' || echo 0)
  cov=$(grep -o 'cov: [0-9]*' "build/fuzz/$t.log" | tail -1 | grep -o '[0-9]*' || echo 0)
  echo "fuzz_$t: $status, $runs inputs, coverage $cov edges (log: build/fuzz/$t.log)"
  [ "$status" = FAILED ] && tail -40 "build/fuzz/$t.log"
done
exit "$failed"
