#!/usr/bin/env bash
# The wanted board's pictures: each wanted person drawn from the look of the cast table
# (build, coat, skin, hair, hat) with the name under the portrait.
#
# Written by tools/make_cast/make_cast.py from tools/make_cast/cast_table.py: edit the table
# and rerun that script, not this file. Run this file alone to draw every picture into
# assets/images/wanted/ (it needs ImageMagick), or source it from the image script, which
# calls the functions by the picture's asset name with '/' turned into '__'.
set -euo pipefail

WANTED_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WANTED_OUT=${IMAGES_OUT:-$(cd "$WANTED_HERE/../.." && pwd)/assets/images}

# wanted_portrait ASSET NAME BUILD COAT SKIN HAIRSTYLE HAIRCOLOUR HAT HATCOLOUR
# Flat colours only: the content check samples the coat, the face, the hair and the hat
# at fixed points of the 192 x 256 picture and compares them with the person's look.
wanted_portrait() {
    local asset=$1 name=$2 build=$3 coat=$4 skin=$5 hairstyle=$6 hair=$7 hat=$8 hatc=$9
    local out="$WANTED_OUT/$asset.png" shoulders=56
    case $build in stout) shoulders=76 ;; slim) shoulders=46 ;; esac
    mkdir -p "$(dirname "$out")"
    local draw=()
    draw+=(-fill "$coat" -draw "roundrectangle $((96 - shoulders)),150 $((96 + shoulders)),232 24,24")
    draw+=(-fill "$skin" -draw "rectangle 84,120 108,152")
    if [[ $hairstyle == long ]]; then draw+=(-fill "$hair" -draw "rectangle 58,80 134,170"); fi
    if [[ $hairstyle != bald ]]; then draw+=(-fill "$hair" -draw "ellipse 96,88 42,44 180,360"); fi
    if [[ $hairstyle == bun ]]; then draw+=(-fill "$hair" -draw "circle 96,34 96,48"); fi
    draw+=(-fill "$skin" -draw "ellipse 96,98 36,44 0,360")
    draw+=(-fill "#202020" -draw "circle 82,96 82,99" -draw "circle 110,96 110,99")
    draw+=(-draw "rectangle 88,122 104,124")
    case $hat in
        cap) draw+=(-fill "$hatc" -draw "rectangle 58,48 134,70" -draw "rectangle 96,64 150,72") ;;
        brim) draw+=(-fill "$hatc" -draw "rectangle 40,62 152,70" -draw "rectangle 64,30 128,64") ;;
        fur) draw+=(-fill "$hatc" -draw "rectangle 56,24 136,70") ;;
        beret) draw+=(-fill "$hatc" -draw "ellipse 96,62 48,16 0,360") ;;
        scarf) draw+=(-fill "$hatc" -draw "ellipse 96,92 50,60 180,360" -draw "rectangle 46,92 60,160" -draw "rectangle 132,92 146,160") ;;
        peaked) draw+=(-fill "$hatc" -draw "rectangle 58,40 134,70" -fill "#101010" -draw "rectangle 70,66 134,74") ;;
    esac
    convert -size 192x256 xc:"#E8E0CC" +antialias \
        -fill "#B8B0A0" -draw "rectangle 0,0 191,14" \
        "${draw[@]}" \
        -fill "#F4EEDC" -draw "rectangle 0,232 191,255" \
        -define png:exclude-chunk=date,time "$out"
}

wanted__day2_1() { wanted_portrait wanted/day2_1 "Viktor Sarnov" tall "#202840" "#E0B898" short "#B03A1A" none "#000000"; }
wanted__day2_2() { wanted_portrait wanted/day2_2 "Dana Kostova" slim "#2E7A6A" "#E8C4A4" long "#101010" beret "#B02020"; }
wanted__day2_3() { wanted_portrait wanted/day2_3 "Lev Dragan" stout "#6A5A3A" "#D8B090" short "#3A3A3A" cap "#1A1A1A"; }
wanted__day3_1() { wanted_portrait wanted/day3_1 "Karim Taskin" stout "#3A2A1A" "#C89870" short "#0A0A0A" fur "#2A2A2A"; }
wanted__day3_2() { wanted_portrait wanted/day3_2 "Irena Vukovic" slim "#9A2A5A" "#F0D0B8" long "#E0A040" none "#000000"; }
wanted__day3_3() { wanted_portrait wanted/day3_3 "Bohdan Lesko" tall "#3A3A2A" "#E0B898" bald "#000000" brim "#5A5A3A"; }
wanted__day4_1() { wanted_portrait wanted/day4_1 "Boris Kalinin" short "#7A5A9A" "#E8C0A0" long "#5A5A5A" cap "#C0A040"; }
wanted__day4_2() { wanted_portrait wanted/day4_2 "Agata Rusu" average "#4AA04A" "#E8C8A8" bun "#5A2A0A" scarf "#1A1A6A"; }
wanted__day4_3() { wanted_portrait wanted/day4_3 "Ferit Ozdal" stout "#9A9A9A" "#C89C74" short "#1A1A1A" fur "#6A4A2A"; }
wanted__day5_1() { wanted_portrait wanted/day5_1 "Stefan Iordan" slim "#E0E0E0" "#E0B898" long "#E8E8E8" brim "#E0E0E0"; }
wanted__day5_2() { wanted_portrait wanted/day5_2 "Oksana Vetrova" tall "#2A2A6A" "#F4DCC8" long "#1A1A1A" beret "#6A6A6A"; }
wanted__day5_3() { wanted_portrait wanted/day5_3 "Tomas Gerulis" short "#C0803A" "#F0D0B0" short "#E0C070" cap "#3A6A3A"; }
wanted__day6_1() { wanted_portrait wanted/day6_1 "Marko Dusan" stout "#5A1A1A" "#D8A888" bald "#000000" fur "#1A1A1A"; }
wanted__day6_2() { wanted_portrait wanted/day6_2 "Hakan Demirci" average "#1A3A3A" "#C89870" short "#2A2A2A" brim "#1A1A1A"; }
wanted__day6_3() { wanted_portrait wanted/day6_3 "Sabina Ilic" slim "#E0E04A" "#F0D4BC" bun "#8A2A1A" none "#000000"; }
wanted__day7_1() { wanted_portrait wanted/day7_1 "Grigor Antal" tall "#5A3A2A" "#E0B898" long "#4A4A4A" fur "#3A3A3A"; }
wanted__day7_2() { wanted_portrait wanted/day7_2 "Mila Zoric" average "#A0A0E0" "#F4D8C4" short "#1A1A1A" scarf "#A02A2A"; }
wanted__day7_3() { wanted_portrait wanted/day7_3 "Kemal Uras" stout "#3A5A3A" "#C8A078" bald "#000000" cap "#5A5A5A"; }

# Run alone: every picture.
if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    command -v convert >/dev/null || { echo "recipes_wanted: ImageMagick is not installed" >&2; exit 1; }
    for recipe in $(declare -F | awk '{ print $3 }' | grep '^wanted__'); do
        "$recipe"
    done
fi
