# Building blocks for the clip recipes: sourced by make_sounds.sh, not run on its own.
#
# Every recipe starts with `begin <group>/<name> <kind>`, which gives it an empty working folder,
# builds its layers there with the helpers below (32-bit float, mono, 22050 Hz, so nothing clips or
# loses precision between steps) and ends with `publish <file>`, which applies the loudness rule and
# writes the finished 16-bit clip to assets/audio/<group>/<name>.wav.

RATE=22050
# -R makes sox repeatable: its random generators (noise, dither) start from a fixed seed, so a
# rerun of the script writes the same bytes.
SOX=(sox -R -V2)
RAW=(-r "$RATE" -c 1 -e floating-point -b 32)
NULL_IN=(-r "$RATE" -c 1 -n)  # sox's empty input, at the game's rate so synth needs no resampling

# Loudness targets, in dB of sox's "RMS Pk" (the loudest 50 ms window), per kind of clip. One-shot
# effects share one target so that the game's per-call volumes alone set how loud a cue is;
# speech sits a little lower because its peaks are denser; loops are heard for long stretches.
declare -A TARGET_RMS_PEAK=([effect]=-14 [voice]=-16 [loop]=-20)
PEAK_CAP_DB=-1  # no clip is raised so far that a sample exceeds -1 dBFS

# Noise comes from three long pools made once per run. sox seeds its generator identically in
# every call, so fresh noise would be the same burst every time; instead each clip reads from its
# own place in the pool, chosen from a checksum of its name, so that it keeps its sound when other
# recipes change.
NOISE_POOL_SECONDS=60
make_noise_pools() {
    local colour
    for colour in white pink brown; do
        "${SOX[@]}" "${NULL_IN[@]}" "${RAW[@]}" "$POOL/$colour.wav" synth "$NOISE_POOL_SECONDS" "${colour}noise" gain -12
    done
}

# begin GROUP/NAME KIND: starts a recipe in a fresh working folder.
begin() {
    CLIP=$1
    KIND=$2
    [[ -n ${TARGET_RMS_PEAK[$KIND]:-} ]] || { echo "unknown kind '$KIND' for $CLIP" >&2; exit 1; }
    local checksum
    checksum=$(printf '%s' "$CLIP" | cksum | cut -d' ' -f1)
    NOISE_AT=$(awk -v c="$checksum" -v span="$((NOISE_POOL_SECONDS - 10))" \
        'BEGIN { printf "%.3f", (c % (span * 100)) / 100 }')
    rm -rf "$WORK/clip"
    mkdir -p "$WORK/clip"
    cd "$WORK/clip" || exit 1
}

# tone OUT EFFECT...: synthesises from nothing; the effects start with sox's `synth`.
tone() {
    local out=$1
    shift
    "${SOX[@]}" "${NULL_IN[@]}" "${RAW[@]}" "$out" "$@"
}

# noise OUT COLOUR SECONDS EFFECT...: a stretch of white, pink or brown noise, then effects.
noise() {
    local out=$1 colour=$2 seconds=$3
    shift 3
    "${SOX[@]}" "$POOL/$colour.wav" "${RAW[@]}" "$out" trim "$NOISE_AT" "$seconds" "$@"
    NOISE_AT=$(awk -v a="$NOISE_AT" -v s="$seconds" 'BEGIN { printf "%.3f", a + s + 0.05 }')
}

# shape OUT IN EFFECT...: runs effects over a layer.
shape() {
    local out=$1 in=$2
    shift 2
    "${SOX[@]}" "$in" "${RAW[@]}" "$out" "$@"
}

# later OUT IN SECONDS: the layer, starting SECONDS late (for stacking events in a mix).
later() {
    if [[ $3 == 0 ]]; then shape "$1" "$2"; else shape "$1" "$2" pad "$3" 0; fi
}

# mix OUT GAIN IN [GAIN IN ...]: plays layers together at the given relative gains. The gains
# are scaled to add up to 1, so the sum can never clip; publish sets the final level anyway.
mix() {
    local out=$1
    shift
    local total
    total=$(printf '%s\n' "$@" | awk 'NR % 2 == 1 { t += $1 } END { print t }')
    local args=()
    while (($# > 0)); do
        args+=(-v "$(awk -v g="$1" -v t="$total" 'BEGIN { printf "%.4f", g / t }')" "$2")
        shift 2
    done
    if ((${#args[@]} == 3)); then
        shape "$out" "${args[2]}" vol "${args[1]}"
    else
        "${SOX[@]}" -m "${args[@]}" "${RAW[@]}" "$out"
    fi
}

# join OUT IN ...: plays layers one after another.
join() {
    local out=$1
    shift
    "${SOX[@]}" "$@" "${RAW[@]}" "$out"
}

# speak OUT VOICE WORDS_PER_MINUTE PITCH TEXT: espeak-ng speech with the silence around it cut.
speak() {
    local out=$1 voice=$2 speed=$3 pitch=$4 text=$5
    espeak-ng -w speech.wav -v "$voice" -s "$speed" -p "$pitch" -- "$text"
    shape "$out" speech.wav rate "$RATE" silence 1 0.01 -45d reverse silence 1 0.01 -45d reverse
    rm -f speech.wav
}

# loop OUT IN EFFECT...: IN must be one period of a repeating sound. Three copies run through the
# effects and the middle one is kept: filters and echoes have settled and the tail of the previous
# period is already in it, so the clip's end flows into its start.
loop() {
    local out=$1 in=$2
    shift 2
    local period
    period=$(soxi -D "$in")
    "${SOX[@]}" "$in" "$in" "$in" "${RAW[@]}" looped.wav "$@"
    shape "$out" looped.wav trim "$period" "$period"
    rm -f looped.wav
}

# level FILE FIELD: one figure of sox's statistics, e.g. "Pk lev dB".
level() {
    "${SOX[@]}" "$1" -n stats -w 0.05 2>&1 | awk -v f="$2" 'index($0, f) == 1 { print $NF }'
}

# publish IN: brings the clip to its kind's loudness and writes it as 16-bit PCM.
#
# One-shots first pass a fast limiter that shaves up to 9 dB off sharp attacks (clicks, hits), so a
# single spike does not pin the whole clip far below its kind's loudness; then they lose trailing
# near-silence (60 dB under their peak) and get a 5 ms fade so they end without a click. Loops
# get only the gain, which keeps them seamless.
#
# The gain then brings the loudest 50 ms to the kind's target, unless that would push a sample
# past the peak cap, in which case the peak sits at the cap.
publish() {
    local in=$1
    if [[ $KIND != loop ]]; then
        shape limited.wav "$in" gain -n -1 compand 0.001,0.05 6:-60,-60,-15,-15,0,-9 0 -90 0.001
        shape trimmed.wav limited.wav reverse silence 1 0.005 -60d reverse
        shape tidy.wav trimmed.wav fade h 0.002 "$(soxi -D trimmed.wav)" 0.005
        in=tidy.wav
    fi
    local rmsPeak peak gain
    rmsPeak=$(level "$in" "RMS Pk dB")
    peak=$(level "$in" "Pk lev dB")
    gain=$(awk -v t="${TARGET_RMS_PEAK[$KIND]}" -v r="$rmsPeak" -v p="$peak" -v cap="$PEAK_CAP_DB" \
        'BEGIN { g = t - r; if (p + g > cap) g = cap - p; printf "%.2f", g }')
    mkdir -p "$(dirname "$ASSETS/$CLIP.wav")"
    # -D: no dither, so silence stays exact zeros and loops stay sample-exact.
    "${SOX[@]}" -D "$in" -r "$RATE" -c 1 -e signed-integer -b 16 "$ASSETS/$CLIP.wav" gain "$gain"
    printf '%-40s %-6s gain %6s dB\n' "$CLIP" "$KIND" "$gain"
    cd "$WORK" || exit 1
}
