#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release --target stavroska
exec build/release/stavroska "$@"
