# Surface textures for the world's meshes (MeshRenderer's texture field): light grey patterns
# around white, so that the mesh's own colour still decides the hue and the texture only adds
# grain. Each one tiles seamlessly (the noise is blurred with tiled edges) and is small, since
# the software renderer samples it for every pixel of every surface that uses it.

# tile_noise SIZE BLUR OUT: seamless grey noise of SIZE x SIZE, blurred by BLUR pixels.
tile_noise() {
    convert -size "$1x$1" xc:gray50 -seed "$SEED" +noise Random -colorspace Gray \
        -virtual-pixel tile -blur "0x$2" -auto-level "$3"
}

# Planks along x: long streaks of grain, a seam every 32 pixels.
textures__wood() {
    begin textures/wood
    convert -size 128x128 xc:gray50 -seed "$SEED" +noise Random -colorspace Gray \
        -virtual-pixel tile -motion-blur 0x24+0 -motion-blur 0x24+180 -auto-level \
        +level 72%,100% grain.png
    convert grain.png -fill gray58 -draw 'rectangle 0,0 127,0' -draw 'rectangle 0,32 127,32' \
        -draw 'rectangle 0,64 127,64' -draw 'rectangle 0,96 127,96' wood.png
    publish wood.png
}

# Paper: an almost even sheet with a faint fibre.
textures__paper() {
    begin textures/paper
    tile_noise 64 0.6 fibre.png
    convert fibre.png +level 92%,100% paper.png
    publish paper.png
}

# Asphalt: coarse gravel speckle over a softer mottling.
textures__asphalt() {
    begin textures/asphalt
    tile_noise 128 6 mottle.png
    tile_noise 128 0.5 gravel.png
    convert mottle.png gravel.png -compose Multiply -composite +level 70%,100% asphalt.png
    publish asphalt.png
}

# Uniform cloth: a fine diagonal twill.
textures__uniform() {
    begin textures/uniform
    convert -size 16x16 xc:gray96 -stroke gray62 -fill gray62 \
        -draw 'line 0,0 15,15' -draw 'line 8,0 15,7' -draw 'line 0,8 7,15' twill.png
    tile_noise 64 1 fleck.png
    convert -size 64x64 tile:twill.png fleck.png -compose Multiply -composite \
        +level 62%,100% uniform.png
    publish uniform.png
}

# Concrete and plaster: soft blotches with a little grit.
textures__concrete() {
    begin textures/concrete
    tile_noise 128 10 blotch.png
    tile_noise 128 0.7 grit.png
    convert blotch.png grit.png -compose Multiply -composite +level 80%,100% concrete.png
    publish concrete.png
}
