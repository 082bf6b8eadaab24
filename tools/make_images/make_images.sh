#!/usr/bin/env bash
# Draws every picture of the game into assets/images/ with ImageMagick.
#
# The pictures are committed; the build never runs this. Rerun it after changing a recipe:
#   tools/make_images/make_images.sh                 # all pictures
#   tools/make_images/make_images.sh hud/crosshair   # only the named recipes
# The recipes live in recipes_*.sh next to this file, one shell function per picture, named after
# the picture with "/" turned into "__" (hud/crosshair -> hud__crosshair); lib.sh holds the
# building blocks they share. A rerun writes the same bytes: no dates are stored, and noise comes
# from a seed fixed per picture.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
ASSETS=$(cd "$HERE/../.." && pwd)/assets/images

command -v convert >/dev/null || { echo "make_images: ImageMagick's 'convert' is not installed" >&2; exit 1; }
# A stand-in that only converts to PPM is not enough: the recipes draw.
convert -version 2>/dev/null | grep -q ImageMagick ||
    { echo "make_images: 'convert' is not ImageMagick (apt-get install imagemagick)" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/make_images.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

source "$HERE/lib.sh"
for recipes in "$HERE"/recipes_*.sh; do
    # shellcheck source=/dev/null
    source "$recipes"
done

cd "$WORK"
if (($# > 0)); then
    for picture in "$@"; do
        recipe=${picture//\//__}
        declare -F "$recipe" >/dev/null || { echo "make_images: no recipe for '$picture'" >&2; exit 1; }
        "$recipe"
    done
else
    while read -r name; do
        "$name"
    done < <(declare -F | awk '{ print $3 }' | grep '__' | sort)
fi
