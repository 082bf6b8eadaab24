#!/usr/bin/env bash
# The pictures of the four endings' pages, 800 x 500 like the screen they fill: assets/images/
# endings/<ending>_<page>.png. Each page's text is drawn by the game over the lower part of the
# picture, in the player's language, so the pictures carry no words.
#
# One function per picture, named after the image with "/" turned into "__" (endings/normal_0 ->
# endings__normal_0), drawn with ImageMagick from a sky gradient and a few flat shapes. The
# image driver sources this file and calls the functions; run on its own it makes all of them:
#   tools/make_images/recipes_endings.sh
# The output is the same on every run (no time stamps in the files), so unchanged pictures
# leave git clean.

: "${IMAGES:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/assets/images}"
# The real ImageMagick; a wrapper of the same name earlier on PATH may only pretend to be it.
if [[ -z "${CONVERT:-}" ]]; then
    if [[ -x /usr/bin/convert ]]; then CONVERT=/usr/bin/convert; else CONVERT=convert; fi
fi

# ending_picture NAME TOP_COLOUR BOTTOM_COLOUR DRAW...: a vertical gradient with the draw
# primitives on it, a darker band at the foot for the text, written without metadata.
ending_picture() {
    local name=$1 top=$2 bottom=$3
    shift 3
    mkdir -p "$IMAGES/endings"
    "$CONVERT" -size 800x500 "gradient:$top-$bottom" "$@" \
        -fill '#0000008c' -draw 'rectangle 0,370 800,500' \
        -strip -define png:exclude-chunks=date,time,tEXt,zTXt \
        "PNG24:$IMAGES/endings/$name.png"
}

# --- the normal ending: the last shift is over ------------------------------------------------

endings__normal_0() {  # the checkpoint at dawn, the barrier down
    ending_picture normal_0 '#f3b46b' '#6b4b5e' \
        -fill '#3a3440' -draw 'rectangle 0,300 800,500' \
        -fill '#5b5560' -draw 'rectangle 330,180 470,300' \
        -fill '#f6d28a' -draw 'rectangle 350,200 450,250' \
        -fill '#2b2630' -draw 'rectangle 310,165 490,182' \
        -stroke '#c8372d' -strokewidth 10 -draw 'line 470,285 760,285' -stroke none \
        -fill '#fff4c4' -draw 'circle 120,120 120,160'
}

endings__normal_1() {  # home: the lit window of the house at night
    ending_picture normal_1 '#1b2340' '#3b3550' \
        -fill '#222033' -draw 'rectangle 0,320 800,500' \
        -fill '#6e4a3a' -draw 'rectangle 260,190 540,330' \
        -fill '#4a2e28' -draw 'polygon 240,195 400,90 560,195' \
        -fill '#ffd77a' -draw 'rectangle 300,230 360,290' -draw 'rectangle 440,230 500,290' \
        -fill '#e9edf5' -draw 'circle 660,90 660,115'
}

endings__normal_2() {  # the road north, out of town
    ending_picture normal_2 '#9cc3e6' '#e8d9b0' \
        -fill '#6f8f4e' -draw 'rectangle 0,280 800,500' \
        -fill '#4d4d52' -draw 'polygon 380,280 420,280 620,500 180,500' \
        -fill '#e6e2d0' -draw 'polygon 398,300 402,300 410,360 390,360' \
        -draw 'polygon 388,390 412,390 420,470 380,470' \
        -fill '#ffffff' -draw 'ellipse 200,110 70,22 0,360' -draw 'ellipse 560,80 90,26 0,360'
}

endings__normal_3() {  # the closing page: the booth empty, the window shut
    ending_picture normal_3 '#2a2f3a' '#11141a' \
        -fill '#3c4250' -draw 'rectangle 250,120 550,360' \
        -fill '#1c2028' -draw 'rectangle 290,160 510,300' \
        -stroke '#8a93a6' -strokewidth 4 -draw 'line 290,230 510,230' \
        -draw 'line 400,160 400,300' -stroke none \
        -fill '#7c8596' -draw 'rectangle 230,360 570,372'
}

# --- the spy ending: the notes were found -----------------------------------------------------

endings__spy_0() {  # a coded note on the desk
    ending_picture spy_0 '#4a3b2a' '#2a2118' \
        -fill '#e9dfc3' -draw 'polygon 250,110 560,90 590,330 270,350' \
        -stroke '#3a3a46' -strokewidth 5 \
        -draw 'line 300,150 520,138' -draw 'line 305,190 470,180' \
        -draw 'line 310,230 540,218' -draw 'line 315,270 430,264' -stroke none \
        -fill '#b3322a' -draw 'circle 500,290 500,315'
}

endings__spy_1() {  # headlights in front of the house at night
    ending_picture spy_1 '#0b0e18' '#1c2030' \
        -fill '#151722' -draw 'rectangle 0,300 800,500' \
        -fill '#2a2c3a' -draw 'rectangle 420,180 700,320' \
        -fill '#10121a' -draw 'rectangle 90,250 330,320' -draw 'rectangle 130,215 280,255' \
        -fill '#fff3b0' -draw 'polygon 330,275 800,230 800,340' \
        -fill '#ffe98a' -draw 'circle 322,282 322,294'
}

endings__spy_2() {  # behind bars
    ending_picture spy_2 '#59606e' '#2b2f38' \
        -fill '#9fb4c9' -draw 'rectangle 330,90 470,220' \
        -fill '#1e2129' -draw 'rectangle 330,150 470,156' \
        -draw 'rectangle 360,90 368,220' -draw 'rectangle 396,90 404,220' \
        -draw 'rectangle 432,90 440,220' \
        -fill '#3a3f4b' -draw 'rectangle 0,330 800,500'
}

# --- the family ending: the house is empty ----------------------------------------------------

endings__family_0() {  # the cold, dark house
    ending_picture family_0 '#3d4656' '#1d222c' \
        -fill '#262b35' -draw 'rectangle 0,320 800,500' \
        -fill '#4b4a52' -draw 'rectangle 260,190 540,330' \
        -fill '#33323a' -draw 'polygon 240,195 400,90 560,195' \
        -fill '#15171c' -draw 'rectangle 300,230 360,290' -draw 'rectangle 440,230 500,290'
}

endings__family_1() {  # four graves under snow
    ending_picture family_1 '#c9d2dc' '#8a96a6' \
        -fill '#eef2f6' -draw 'rectangle 0,300 800,500' \
        -fill '#5a4d44' \
        -draw 'rectangle 176,210 184,300' -draw 'rectangle 160,230 200,238' \
        -draw 'rectangle 326,210 334,300' -draw 'rectangle 310,230 350,238' \
        -draw 'rectangle 476,210 484,300' -draw 'rectangle 460,230 500,238' \
        -draw 'rectangle 626,210 634,300' -draw 'rectangle 610,230 650,238'
}

endings__family_2() {  # the officer alone on the road
    ending_picture family_2 '#7d8796' '#b9b2a6' \
        -fill '#6e6a62' -draw 'rectangle 0,300 800,500' \
        -fill '#2a2a2e' -draw 'ellipse 400,200 14,16 0,360' \
        -draw 'rectangle 388,216 412,290' -draw 'rectangle 390,290 398,340' \
        -draw 'rectangle 402,290 410,340'
}

# --- the money ending: the rent could not be paid ---------------------------------------------

endings__money_0() {  # a notice nailed to the door
    ending_picture money_0 '#5a3d2c' '#3a271c' \
        -fill '#6e4a36' -draw 'rectangle 250,40 550,500' \
        -fill '#f1ecdf' -draw 'rectangle 320,120 480,300' \
        -fill '#b3322a' -draw 'rectangle 340,140 460,170' \
        -stroke '#55504a' -strokewidth 4 -draw 'line 340,200 460,200' \
        -draw 'line 340,230 450,230' -draw 'line 340,260 430,260' -stroke none \
        -fill '#c9a46a' -draw 'circle 520,300 520,312'
}

endings__money_1() {  # suitcases in the snow outside
    ending_picture money_1 '#aeb8c4' '#d9dde2' \
        -fill '#f4f6f8' -draw 'rectangle 0,320 800,500' \
        -fill '#6b3f2a' -draw 'rectangle 300,250 420,340' -draw 'rectangle 440,280 520,340' \
        -fill '#3a2418' -draw 'rectangle 340,238 380,252' -draw 'rectangle 465,270 495,282'
}

endings__money_2() {  # a bench under a street lamp
    ending_picture money_2 '#0e1220' '#242a3c' \
        -fill '#1a1d28' -draw 'rectangle 0,320 800,500' \
        -fill '#fff0b8' -draw 'polygon 560,120 470,320 650,320' \
        -fill '#3a3d48' -draw 'rectangle 556,110 564,330' \
        -fill '#5a4636' -draw 'rectangle 300,280 460,292' -draw 'rectangle 310,292 318,320' \
        -draw 'rectangle 442,292 450,320'
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    set -euo pipefail
    while read -r recipe; do
        "$recipe"
    done < <(declare -F | awk '{ print $3 }' | grep '^endings__' | sort)
fi
