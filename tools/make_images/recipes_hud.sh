# The walking player's pointer: the crosshair, plain and over something usable, the hand icon,
# and the icons of the family status line and the medicine indicator.

hud__crosshair() {  # plain: a small white dot with a dark rim, readable on sky and on walls
    begin hud/crosshair
    convert -size 32x32 xc:none -fill '#ffffffe6' -stroke '#202020b0' -strokewidth 1.5 \
        -draw 'circle 16,16 16,12.5' out.png
    publish out.png
}

hud__crosshair_use() {  # over a usable object: a warm ring around the dot
    begin hud/crosshair_use
    convert -size 32x32 xc:none \
        -fill none -stroke '#202020a0' -strokewidth 4.5 -draw 'circle 16,16 16,5' \
        -stroke '#ffd75a' -strokewidth 2.5 -draw 'circle 16,16 16,5' \
        -fill '#ffffff' -stroke '#202020b0' -strokewidth 1 -draw 'circle 16,16 16,13.5' out.png
    publish out.png
}

hud__hand() {  # an open hand, palm towards the viewer: four fingers, a thumb, a palm
    begin hud/hand
    local shape=(
        -draw 'roundrectangle 18,30 48,58 8,8'
        -draw 'roundrectangle 18,12 25,38 3.5,3.5'
        -draw 'roundrectangle 26,7 33,36 3.5,3.5'
        -draw 'roundrectangle 34,9 41,36 3.5,3.5'
        -draw 'roundrectangle 42,14 48,38 3,3'
        -draw 'polygon 18,44 8,30 11,27 22,36'
    )
    convert -size 64x64 xc:none -fill '#1e1e1e' -stroke '#1e1e1e' -strokewidth 5 "${shape[@]}" \
        -fill '#fff6e6' -stroke none "${shape[@]}" \
        -stroke '#c9b89c' -strokewidth 1.2 -draw 'line 25,40 25,48' -draw 'line 33,38 33,48' \
        -draw 'line 41,39 41,48' out.png
    publish out.png
}

hud__health() {  # the family status line's heart
    begin hud/health
    convert -size 48x48 xc:none -fill '#d8343a' -stroke '#3a0c0c' -strokewidth 2 \
        -draw 'path "M 24,40 C 4,26 6,10 16,10 C 21,10 24,14 24,17 C 24,14 27,10 32,10 C 42,10 44,26 24,40 Z"' \
        -fill '#ffffff80' -stroke none -draw 'ellipse 16,17 4,3 0,360' out.png
    publish out.png
}

hud__medicine() {  # a brown medicine bottle with a white label and a red cross
    begin hud/medicine
    convert -size 48x48 xc:none -fill '#8a4b1c' -stroke '#2a1608' -strokewidth 2 \
        -draw 'roundrectangle 13,14 35,44 5,5' -fill '#e8e2d4' -draw 'rectangle 18,5 30,14' \
        -fill '#f8f6f0' -stroke none -draw 'rectangle 15,22 33,36' \
        -fill '#c8282c' -draw 'rectangle 22,24 26,34' -draw 'rectangle 19,27 29,31' out.png
    publish out.png
}
