# The newspaper's photographs: two for each working day, showing that day's story. Each is drawn
# in colour, then printed: grey tones on warm paper with a little grain (lib.sh's newsprint).

NEWS_W=320
NEWS_H=200

# ground_scene OUT: a sky over a grass field with a road running into the distance.
ground_scene() {
    sky sky.png "$NEWS_W" "$NEWS_H" '#9cc4e8' '#e4eef6'
    convert sky.png -fill '#6f9a4e' -draw "rectangle 0,120 $NEWS_W,$NEWS_H" \
        -fill '#4a4a4c' -draw 'polygon 130,120 190,120 260,200 60,200' \
        -fill '#e8e4d0' -draw 'polygon 157,130 163,130 166,150 154,150' \
        -draw 'polygon 152,165 168,165 172,195 148,195' "$1"
}

# person OUT-IN-PLACE X Y SCALE COLOUR: a standing figure (head, body, legs) drawn onto a picture.
person() {
    local file=$1 x=$2 y=$3 s=$4 colour=$5
    convert "$file" -fill "$colour" \
        -draw "roundrectangle $((x - 6 * s / 10)),$((y - 26 * s / 10)) $((x + 6 * s / 10)),$((y - 8 * s / 10)) 3,3" \
        -fill '#2e2a28' -draw "rectangle $((x - 5 * s / 10)),$((y - 8 * s / 10)) $((x + 5 * s / 10)),$y" \
        -fill '#e0c0a0' -draw "circle $x,$((y - 31 * s / 10)) $x,$((y - 36 * s / 10))" "$file"
}

newspaper__day1_a() {  # the border crossing opened: the barrier arm raised over the road
    begin newspaper/day1_a
    ground_scene scene.png
    convert scene.png \
        -fill '#d8d2c0' -draw 'rectangle 200,70 280,135' -fill '#7c3a2c' -draw 'polygon 195,70 285,70 240,50' \
        -fill '#5a8ab0' -draw 'rectangle 212,88 240,110' -fill '#3a3a3a' -draw 'rectangle 250,95 268,135' \
        -fill '#3a3a3c' -draw 'rectangle 108,100 118,140' \
        -fill '#f2f2ee' -draw 'polygon 112,104 118,98 170,30 164,26' \
        -fill '#c8282c' -draw 'polygon 126,86 132,80 140,70 134,76' -draw 'polygon 146,60 152,54 160,44 154,50' \
        -fill '#2a6a3a' -draw 'rectangle 40,60 44,120' -fill '#3b8a4c' -draw 'rectangle 44,60 84,84' \
        -fill white -font "$FONT_BOLD" -pointsize 14 -annotate +48+77 'OPEN' scene.png
    newsprint scene.png out.png
    publish out.png
}

newspaper__day1_b() {  # the first travellers walk through the open gate
    begin newspaper/day1_b
    ground_scene scene.png
    convert scene.png -fill '#6a6a6c' -draw 'rectangle 20,80 34,150' -draw 'rectangle 286,80 300,150' \
        -fill '#8a8a8e' -draw 'rectangle 20,76 300,82' \
        -fill '#3b8a4c' -draw 'rectangle 110,40 210,64' \
        -fill white -font "$FONT_BOLD" -pointsize 13 -annotate +117+57 'STAVROSKA' scene.png
    person scene.png 120 170 20 '#7a4a30'
    person scene.png 150 176 22 '#3a5a8a'
    person scene.png 186 168 19 '#8a8a3a'
    person scene.png 214 178 23 '#5a3a6a'
    newsprint scene.png out.png
    publish out.png
}

newspaper__day2_a() {  # Krosnenyev: a closed gate, chained, with a no-entry sign
    begin newspaper/day2_a
    ground_scene scene.png
    convert scene.png -fill '#55555a' -draw 'rectangle 40,70 54,160' -draw 'rectangle 266,70 280,160' \
        -stroke '#3a3a3e' -strokewidth 4 \
        -draw 'line 54,80 266,80' -draw 'line 54,150 266,150' \
        -draw 'line 80,80 80,150' -draw 'line 110,80 110,150' -draw 'line 140,80 140,150' \
        -draw 'line 180,80 180,150' -draw 'line 210,80 210,150' -draw 'line 240,80 240,150' \
        -stroke '#9a9a9a' -strokewidth 3 -draw 'line 150,95 170,135' -draw 'line 170,95 150,135' \
        -stroke none -fill '#c8282c' -draw 'circle 160,52 160,28' -fill white -draw 'rectangle 142,47 178,57' \
        -fill '#f2f0e8' -draw 'rectangle 90,100 130,124' -fill '#2b2722' -font "$FONT_BOLD" -pointsize 8 \
        -annotate +93+115 'KROSNENYEV' scene.png
    newsprint scene.png out.png
    publish out.png
}

newspaper__day2_b() {  # the crime rate: a police car with its light at night
    begin newspaper/day2_b
    convert -size "${NEWS_W}x${NEWS_H}" gradient:'#1c2438'-'#3a4258' \
        -fill '#2a2a2e' -draw "rectangle 0,140 $NEWS_W,$NEWS_H" \
        -fill '#a0a8b4' -draw 'rectangle 20,40 90,140' -fill '#f0d080' -draw 'rectangle 30,55 45,70' \
        -draw 'rectangle 60,90 75,105' -fill '#8890a0' -draw 'rectangle 230,20 300,140' \
        -fill '#f0d080' -draw 'rectangle 245,40 260,55' -draw 'rectangle 270,80 285,95' \
        -fill '#e8e8ec' -draw 'roundrectangle 100,120 240,160 10,10' -draw 'roundrectangle 130,100 210,125 8,8' \
        -fill '#1e3a7a' -draw 'rectangle 100,138 240,146' -fill '#50607a' -draw 'rectangle 140,106 200,120' \
        -fill '#202020' -draw 'circle 130,162 130,150' -draw 'circle 210,162 210,150' \
        -fill '#3a70ff' -draw 'rectangle 158,92 170,100' -fill '#ff3030' -draw 'rectangle 170,92 182,100' \
        -fill '#ff303040' -draw 'circle 176,96 176,70' -fill '#3a70ff40' -draw 'circle 164,96 164,72' \
        -fill white -font "$FONT_BOLD" -pointsize 10 -annotate +146+144 'POLICE' scene.png
    newsprint scene.png out.png
    publish out.png
}

newspaper__day3_a() {  # new measures: an entry permit and a work permit, stamped
    begin newspaper/day3_a
    convert -size "${NEWS_W}x${NEWS_H}" xc:'#7a5a3a' \
        -fill '#6a4a2e' -draw 'rectangle 0,0 320,12' -draw 'rectangle 0,100 320,106' \
        -fill '#e8dcc0' -draw 'polygon 40,40 170,28 180,170 50,182' \
        -fill '#2b2722' -font "$FONT_BOLD" -pointsize 12 -annotate 355x355+52+58 'ENTRY PERMIT' \
        -stroke '#8a7a60' -strokewidth 2 -draw 'line 60,80 160,71' -draw 'line 62,100 162,91' \
        -draw 'line 64,120 150,112' -stroke none \
        -fill '#d0e0d0' -draw 'polygon 160,50 290,60 280,190 150,180' \
        -fill '#2b2722' -annotate 4x4+172+74 'WORK PERMIT' \
        -stroke '#7a8a7a' -strokewidth 2 -draw 'line 170,96 270,104' -draw 'line 168,116 268,124' -stroke none \
        -fill none -stroke '#b82a2a' -strokewidth 4 -draw 'roundrectangle 190,135 270,172 6,6' -stroke none \
        -fill '#b82a2a' -font "$FONT_BOLD" -pointsize 15 -annotate 4x4+198+160 'CHECKED' scene.png
    newsprint scene.png out.png
    publish out.png
}

newspaper__day3_b() {  # the government: the ministry with its columns and flag
    begin newspaper/day3_b
    sky sky.png "$NEWS_W" "$NEWS_H" '#a8c8e4' '#eef2f6'
    convert sky.png -fill '#9a9a96' -draw "rectangle 0,165 $NEWS_W,$NEWS_H" \
        -fill '#e4dccc' -draw 'polygon 60,70 260,70 160,30' -draw 'rectangle 60,70 260,82' \
        -draw 'rectangle 70,82 86,150' -draw 'rectangle 106,82 122,150' -draw 'rectangle 142,82 158,150' \
        -draw 'rectangle 162,82 178,150' -draw 'rectangle 198,82 214,150' -draw 'rectangle 234,82 250,150' \
        -fill '#cfc6b4' -draw 'rectangle 50,150 270,158' -draw 'rectangle 40,158 280,166' \
        -fill '#3a3a3a' -draw 'rectangle 158,6 161,32' -fill '#3b8a4c' -draw 'rectangle 161,6 190,14' \
        -fill '#f2f2ee' -draw 'rectangle 161,14 190,22' -fill '#c8282c' -draw 'rectangle 161,22 190,30' scene.png
    newsprint scene.png out.png
    publish out.png
}

newspaper__day4_a() {  # crisis next door: a map with the neighbouring countries marked sick
    begin newspaper/day4_a
    convert -size "${NEWS_W}x${NEWS_H}" xc:'#a8c8e0' \
        -fill '#d8d0a8' -stroke '#6a6040' -strokewidth 2 \
        -draw 'polygon 20,30 140,20 160,90 100,120 30,100' \
        -draw 'polygon 160,90 300,60 310,170 190,180' \
        -fill '#e8e4d0' -draw 'polygon 140,20 250,14 300,60 160,90' \
        -fill '#b0a880' -draw 'polygon 30,100 100,120 190,180 40,190' -stroke none \
        -fill '#c8282c' -draw 'circle 80,65 80,50' -draw 'circle 240,120 240,104' -draw 'circle 110,160 110,148' \
        -fill '#c8282c60' -draw 'circle 80,65 80,35' -draw 'circle 240,120 240,88' -draw 'circle 110,160 110,136' \
        -fill '#2b2722' -font "$FONT_BOLD" -pointsize 11 -annotate +56+100 'YELESHI' \
        -annotate +216+150 'SOSHI' -annotate +182+52 'STAVROSKA' scene.png
    newsprint scene.png out.png
    publish out.png
}

newspaper__day4_b() {  # the epidemic: a field hospital, doctors in masks
    begin newspaper/day4_b
    ground_scene scene.png
    convert scene.png -fill '#e8e6dc' -draw 'polygon 40,150 160,150 160,90 100,60 40,90' \
        -draw 'polygon 170,150 290,150 290,95 230,66 170,95' \
        -fill '#c8282c' -draw 'rectangle 92,96 108,136' -draw 'rectangle 80,108 120,124' \
        -draw 'rectangle 222,100 238,140' -draw 'rectangle 210,112 250,128' scene.png
    person scene.png 150 190 24 '#f0f0f0'
    person scene.png 180 186 22 '#f0f0f0'
    convert scene.png -fill '#bcd8e8' -draw 'rectangle 146,110 154,114' -draw 'rectangle 176,110 184,114' scene.png
    newsprint scene.png out.png
    publish out.png
}

newspaper__day5_a() {  # don't leave your home: the epidemic notice on a wall
    begin newspaper/day5_a
    convert -size "${NEWS_W}x${NEWS_H}" xc:'#b0a090' \
        -fill '#a08e7c' -draw 'rectangle 0,40 320,44' -draw 'rectangle 0,90 320,94' -draw 'rectangle 0,140 320,144' \
        -fill '#f4f0e0' -draw 'rectangle 80,14 240,190' \
        -fill '#c8282c' -draw 'rectangle 80,14 240,48' \
        -fill white -font "$FONT_BOLD" -pointsize 18 -annotate +100+39 'EPIDEMIC' \
        -fill '#2b2722' -pointsize 16 -annotate +104+148 'STAY HOME' \
        -font "$FONT_SANS" -pointsize 9 -annotate +96+166 'By order of the Ministry' \
        -fill '#c8282c' -draw 'circle 160,90 160,70' \
        -stroke '#c8282c' -strokewidth 4 -draw 'line 160,62 160,118' -draw 'line 132,90 188,90' \
        -draw 'line 140,70 180,110' -draw 'line 180,70 140,110' -stroke none \
        -fill '#f4f0e0' -draw 'circle 160,90 160,80' scene.png
    newsprint scene.png out.png
    publish out.png
}

newspaper__day5_b() {  # an empty street with shut windows
    begin newspaper/day5_b
    sky sky.png "$NEWS_W" "$NEWS_H" '#b8c0c8' '#dde0e2'
    convert sky.png -fill '#5a5a5c' -draw "rectangle 0,160 $NEWS_W,$NEWS_H" \
        -fill '#c8b49a' -draw 'rectangle 10,50 110,160' -fill '#a89a8a' -draw 'rectangle 120,30 210,160' \
        -fill '#c0c4b0' -draw 'rectangle 220,60 310,160' \
        -fill '#5a4030' -draw 'rectangle 25,70 50,100' -draw 'rectangle 70,70 95,100' \
        -draw 'rectangle 135,50 160,80' -draw 'rectangle 175,50 200,80' -draw 'rectangle 135,100 160,130' \
        -draw 'rectangle 235,80 260,110' -draw 'rectangle 275,80 300,110' \
        -stroke '#3a2a20' -strokewidth 2 -draw 'line 37,70 37,100' -draw 'line 82,70 82,100' \
        -draw 'line 147,50 147,80' -draw 'line 187,50 187,80' -draw 'line 247,80 247,110' -stroke none \
        -fill '#3a3a3a' -draw 'rectangle 40,125 70,160' -draw 'rectangle 175,110 200,160' scene.png
    newsprint scene.png out.png
    publish out.png
}

newspaper__day6_a() {  # prisoners escaped: a prison wall with bent bars and a rope
    begin newspaper/day6_a
    sky sky.png "$NEWS_W" "$NEWS_H" '#28304a' '#5a6480'
    convert sky.png -fill '#7a7670' -draw "rectangle 0,40 $NEWS_W,$NEWS_H" \
        -fill '#6a665e' -draw 'rectangle 0,40 320,50' \
        -fill '#1a1a1c' -draw 'rectangle 120,80 200,140' \
        -stroke '#a0a0a4' -strokewidth 5 -draw 'line 135,80 135,140' -draw 'line 185,80 185,140' \
        -draw 'path "M 152,80 C 140,105 140,115 152,140"' -draw 'path "M 168,80 C 180,105 180,115 168,140"' \
        -stroke '#d8c8a0' -strokewidth 3 -draw 'path "M 160,130 C 170,160 150,175 162,200"' -stroke none \
        -fill '#f8f0c0' -draw 'polygon 20,0 40,0 120,200 60,200' -fill '#f8f0c040' -draw 'polygon 10,0 50,0 140,200 40,200' scene.png
    newsprint scene.png out.png
    publish out.png
}

newspaper__day6_b() {  # the hunt: a wanted notice with two faces
    begin newspaper/day6_b
    convert -size "${NEWS_W}x${NEWS_H}" xc:'#8a7a64' \
        -fill '#efe6cc' -draw 'rectangle 50,10 270,192' \
        -fill '#2b2722' -font "$FONT_SERIF_BOLD" -pointsize 26 -annotate +92+42 'WANTED' \
        -fill '#cfc4a8' -draw 'rectangle 70,54 150,144' -draw 'rectangle 170,54 250,144' \
        -fill '#5a4a3a' -draw 'circle 110,88 110,68' -draw 'circle 210,88 210,68' \
        -draw 'roundrectangle 84,110 136,144 10,10' -draw 'roundrectangle 184,110 236,144 10,10' \
        -fill '#2b2722' -font "$FONT_SANS" -pointsize 10 -annotate +72+162 'Escaped from the prison of Yeleshi' \
        -annotate +98+180 'Report to the border police' scene.png
    newsprint scene.png out.png
    publish out.png
}

newspaper__masthead() {  # the paper's name over the page, in a heavy serif
    begin newspaper/masthead
    convert -size 560x52 xc:none -fill "$INK" -font "$FONT_SERIF_BOLD" -pointsize 31 -gravity center \
        -annotate +0+0 'THE STAVROSKA COURIER' out.png
    publish out.png
}

newspaper__front() {  # the paper pinned at the stand, turned to lie upright on the stand's face
    begin newspaper/front
    local lines=()
    local y
    for y in 96 106 116 126 136 146 156 166 176 186 196 206 216 226; do
        lines+=(-draw "rectangle 12,$y 60,$((y + 4))" -draw "rectangle 70,$y 118,$((y + 4))")
    done
    convert -size 128x240 xc:"$PAPER" -fill "$INK" -font "$FONT_SERIF_BOLD" -pointsize 13 \
        -annotate +10+20 'THE COURIER' -draw 'rectangle 8,26 120,27' \
        -pointsize 10 -annotate +10+42 'BORDER NEWS' \
        -fill '#8a8478' -draw 'rectangle 10,50 118,86' -fill '#5a564e' -draw 'polygon 10,86 40,62 64,78 90,58 118,86' \
        -fill '#9a9488' "${lines[@]}" -rotate 90 out.png
    publish out.png
}
