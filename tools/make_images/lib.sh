# Building blocks for the picture recipes: sourced by make_images.sh, not run on its own.
#
# A recipe starts with `begin <group>/<name>`, which gives it an empty working folder and a noise
# seed taken from a checksum of its name, draws there with ImageMagick (the helpers below, or
# `convert` itself) and ends with `publish <file>`, which writes assets/images/<group>/<name>.png
# as 8-bit RGBA without dates, so the engine's PNG reader takes it and a rerun changes nothing.

FONT_SANS=DejaVu-Sans
FONT_BOLD=DejaVu-Sans-Bold
FONT_SERIF=DejaVu-Serif
FONT_SERIF_BOLD=DejaVu-Serif-Bold

# Newsprint: the paper's tone and its ink.
PAPER='#efe8d6'
INK='#2b2722'

# begin GROUP/NAME: starts a recipe in a fresh working folder.
begin() {
    PICTURE=$1
    SEED=$(printf '%s' "$PICTURE" | cksum | cut -d' ' -f1)
    SEED=$((SEED % 100000))
    rm -rf "$WORK/picture"
    mkdir -p "$WORK/picture"
    cd "$WORK/picture" || exit 1
}

# publish FILE: writes the finished picture under its asset name.
publish() {
    local out="$ASSETS/$PICTURE.png"
    mkdir -p "$(dirname "$out")"
    convert "$1" -strip -depth 8 -define png:exclude-chunks=date,time,tEXt,zTXt "PNG32:$out"
}

# newsprint IN OUT: turns a colour drawing into a printed newspaper photo: warm grey tones,
# a little grain and a thin dark frame.
newsprint() {
    convert "$1" -colorspace Gray -seed "$SEED" -attenuate 0.35 +noise Gaussian \
        -colorspace sRGB -level -12%,100% -fill '#6b5a40' -tint 40 \
        -bordercolor "$INK" -border 2 "$2"
}

# sky OUT W H TOP BOTTOM: a vertical gradient, the backdrop of outdoor scenes.
sky() {
    convert -size "$2x$3" "gradient:$4-$5" "$1"
}
