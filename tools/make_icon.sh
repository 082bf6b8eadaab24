#!/bin/sh
# Draws the game's desktop icon, assets/desktop/stavroska.png (256 x 256): a border barrier
# over a desk with a round stamp. Needs ImageMagick; the PNG is committed, so only run this
# to change the icon.
set -eu
cd "$(dirname "$0")/.."
convert -size 256x256 xc:none \
  -fill '#2f4a3a' -draw "roundrectangle 8,8 247,247 36,36" \
  -fill '#d9cfb4' -draw "rectangle 40,150 216,210" \
  -fill '#5a4632' -draw "rectangle 52,96 64,210" \
  -fill '#f2f2f2' -draw "polygon 58,100 236,70 238,86 60,116" \
  -fill '#c0392b' -draw "polygon 96,94 126,89 128,105 98,110" \
  -draw "polygon 156,84 186,79 188,95 158,100" -draw "polygon 214,74 236,70 238,86 216,90" \
  -fill none -stroke '#b03a2e' -strokewidth 7 -draw "circle 150,178 150,212" \
  -stroke none -fill '#b03a2e' -font DejaVu-Sans-Bold -pointsize 40 -gravity center \
  -annotate +22+50 'S' -depth 8 assets/desktop/stavroska.png
