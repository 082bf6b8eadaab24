#!/usr/bin/env bash
# Synthesises every sound clip of the game into assets/audio/ with sox and espeak-ng.
#
# The clips are committed; the build never runs this. Rerun it after changing a recipe:
#   tools/make_sounds/make_sounds.sh            # all clips
#   tools/make_sounds/make_sounds.sh cues/stamp # only the named recipes
# The recipes live in recipes_*.sh next to this file, one shell function per clip, named after the
# clip with "/" turned into "__" (cues/stamp -> cues__stamp); lib.sh and instruments.sh hold the
# building blocks they share.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
ASSETS=$(cd "$HERE/../.." && pwd)/assets/audio

for tool in sox soxi espeak-ng awk cksum; do
    command -v "$tool" >/dev/null || { echo "make_sounds: '$tool' is not installed" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/make_sounds.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
POOL=$WORK/pool
mkdir -p "$POOL"

source "$HERE/lib.sh"
source "$HERE/instruments.sh"
for recipes in "$HERE"/recipes_*.sh; do
    # shellcheck source=/dev/null
    source "$recipes"
done

make_noise_pools
cd "$WORK"

if (($# > 0)); then
    for clip in "$@"; do
        recipe=${clip//\//__}
        declare -F "$recipe" >/dev/null || { echo "make_sounds: no recipe for '$clip'" >&2; exit 1; }
        "$recipe"
    done
else
    # A full run rebuilds the whole folder, so a renamed or dropped recipe leaves no stale clip.
    find "$ASSETS" -name '*.wav' -delete 2>/dev/null || true
    while read -r name; do
        "$name"
    done < <(declare -F | awk '{ print $3 }' | grep '__' | sort)
fi
