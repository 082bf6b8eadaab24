#!/usr/bin/env bash
# Builds the game in release mode and installs it: the binary in PREFIX/bin, scenes and assets
# in PREFIX/share/stavroska, the desktop entry and icon under PREFIX/share.
#
#     tools/install.sh                 # into ~/.local (no root needed)
#     tools/install.sh /usr/local      # anywhere else; use sudo where the folder needs it
#
# The installed game finds its data next to itself, so the tree can be moved as a whole.
set -euo pipefail
prefix="${1:-$HOME/.local}"
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/release --target stavroska
cmake --install build/release --prefix "$prefix"
echo "installed: $prefix/bin/stavroska"
