# The few elementary sounds most clips are made of: sourced by make_sounds.sh after lib.sh.
# Each writes one layer to OUT in the current recipe's folder; frequencies in Hz, times in s.
# Decays use sox's logarithmic fade, which falls at a steady number of dB per second (100 dB over
# the fade), the way struck things ring out.

# calc EXPRESSION: floating-point arithmetic for the recipes.
calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }

# thud OUT HZ SECONDS: something heavy meeting a surface: a falling low tone and a dull knock.
thud() {
    local out=$1 hz=$2 len=$3
    tone thud_body.wav synth "$len" sine "$(calc "$hz * 1.8")/$hz" fade l 0 "$len" "$len"
    noise thud_knock.wav brown 0.05 lowpass "$(calc "$hz * 6")" fade l 0 0.05 0.05
    mix "$out" 1 thud_body.wav 0.8 thud_knock.wav
}

# knock OUT HZ SECONDS: a hollow wooden knock, a resonant band of noise over a short tone.
knock() {
    local out=$1 hz=$2 len=$3
    noise knock_noise.wav white "$len" bandpass "$hz" 0.7q gain -6 fade l 0 "$len" "$len"
    tone knock_tone.wav synth "$len" sine "$(calc "$hz * 0.5")" fade l 0 "$len" "$(calc "$len * 0.7")"
    mix "$out" 1 knock_noise.wav 0.5 knock_tone.wav
}

# click OUT HZ: a small mechanical click, a few milliseconds of bright noise and a ping.
click() {
    local out=$1 hz=$2
    noise click_noise.wav white 0.012 highpass "$(calc "$hz * 0.5")" fade l 0 0.012 0.012
    tone click_ping.wav synth 0.03 sine "$hz" fade l 0 0.03 0.03
    mix "$out" 1 click_noise.wav 0.4 click_ping.wav
}

# clink OUT HZ SECONDS: a small piece of metal (coin, key) ringing with inharmonic partials.
clink() {
    local out=$1 hz=$2 len=$3
    tone clink_ring.wav synth "$len" sine "$hz" synth "$len" sine mix "$(calc "$hz * 2.76")" \
        synth "$len" sine mix "$(calc "$hz * 5.40")" fade l 0 "$len" "$len"
    click clink_tap.wav "$(calc "$hz * 1.5")"
    mix "$out" 1 clink_ring.wav 0.6 clink_tap.wav
}

# clang OUT HZ SECONDS: a large sheet of metal struck: low inharmonic partials and a room.
clang() {
    local out=$1 hz=$2 len=$3
    tone clang_ring.wav synth "$len" sine "$hz" synth "$len" sine mix "$(calc "$hz * 1.47")" \
        synth "$len" sine mix "$(calc "$hz * 2.09")" synth "$len" sine mix "$(calc "$hz * 2.56")" \
        synth "$len" sine mix "$(calc "$hz * 3.93")" fade l 0 "$len" "$len"
    noise clang_hit.wav white 0.04 bandpass "$(calc "$hz * 4")" 1q fade l 0 0.04 0.04
    mix clang_dry.wav 1 clang_ring.wav 0.7 clang_hit.wav
    shape "$out" clang_dry.wav gain -6 reverb 40 50 60
}

# creak OUT SECONDS FROM_HZ TO_HZ RESONANCE_HZ: a hinge or spring under strain, a slowly
# changing train of stick-slip pulses ringing through the wood or metal around it.
creak() {
    local out=$1 len=$2 from=$3 to=$4 res=$5
    tone creak_pulses.wav synth "$len" square "$from/$to" 10 gain -6 \
        bandpass "$res" 4q bandpass "$(calc "$res * 2.1")" 3q gain 12 fade h 0.05 "$len" 0.1
    shape "$out" creak_pulses.wav
}

# rustle OUT SECONDS LOW_HZ HIGH_HZ GRAIN_HZ: paper or cloth: band-limited noise whose level
# flutters GRAIN_HZ times a second, swelling in and out.
rustle() {
    local out=$1 len=$2 low=$3 high=$4 grain=$5
    noise "$out" white "$len" highpass "$low" lowpass "$high" tremolo "$grain" 70 \
        fade h "$(calc "$len * 0.2")" "$len" "$(calc "$len * 0.5")"
}

# slide OUT SECONDS LOW_HZ HIGH_HZ: one surface drawn along another, an even scrape.
slide() {
    local out=$1 len=$2 low=$3 high=$4
    noise "$out" pink "$len" highpass "$low" lowpass "$high" fade q "$(calc "$len * 0.3")" "$len" \
        "$(calc "$len * 0.3")"
}

# beep OUT WAVE HZ SECONDS: an electronic tone with soft edges.
beep() {
    local out=$1 wave=$2 hz=$3 len=$4
    tone "$out" synth "$len" "$wave" "$hz" gain -6 lowpass 5000 fade h 0.005 "$len" 0.02
}

# chime OUT STEP_SECONDS NOTE ...: bell-like notes struck one after another, each ringing on.
chime() {
    local out=$1 step=$2
    shift 2
    local i=0 note parts=()
    for note in "$@"; do
        tone "chime_$i.wav" synth 1.2 sine "$note" synth 1.2 sine mix "$(calc "$(note_hz "$note") * 2")" \
            synth 1.2 sine mix "$(calc "$(note_hz "$note") * 3.01")" fade l 0.003 1.2 1.2 pad "$(calc "$i * $step")" 0
        parts+=(1 "chime_$i.wav")
        i=$((i + 1))
    done
    mix "$out" "${parts[@]}"
}

# note_hz NOTE: the frequency of a note such as A4 or C#5, equal temperament.
note_hz() {
    awk -v n="$1" 'BEGIN {
        split("C C# D D# E F F# G G# A A# B", names, " ")
        name = substr(n, 1, length(n) - 1); octave = substr(n, length(n)) + 0
        for (i = 1; i <= 12; i++) if (names[i] == name) semis = i - 10
        printf "%.2f", 440 * 2 ^ ((semis + 12 * (octave - 4)) / 12)
    }'
}

# scatter OUT SECONDS IN TIME[:GAIN] ...: copies of one layer starting at the given times, each at
# its own relative gain (1 when left out), in a clip exactly SECONDS long.
scatter() {
    local out=$1 len=$2 in=$3
    shift 3
    local i=0 entry parts=()
    for entry in "$@"; do
        later "scatter_$i.wav" "$in" "${entry%%:*}"
        if [[ $entry == *:* ]]; then parts+=("${entry#*:}"); else parts+=(1); fi
        parts+=("scatter_$i.wav")
        i=$((i + 1))
    done
    mix scatter_all.wav "${parts[@]}"
    local missing
    missing=$(calc "$len - $(soxi -D scatter_all.wav)")
    if [[ $missing == -* ]]; then
        shape "$out" scatter_all.wav trim 0 "$len"
    else
        shape "$out" scatter_all.wav pad 0 "$missing"
    fi
}
