# Money and wagering: coins, the gambling buttons, the coin tosser, the race lever, the finish
# bell and the horses running.

cues__coindrop() {  # a coin dropped on the table: a ring, then bounces coming ever closer
    begin cues/coindrop effect
    clink hit.wav 4200 0.3
    scatter out.wav 0.8 hit.wav 0 0.18:0.6 0.31:0.45 0.4:0.3 0.46:0.2 0.5:0.12
    publish out.wav
}

cues__takecoin() {  # a coin slid off the table and picked up
    begin cues/takecoin effect
    slide scrape.wav 0.1 3000 8000
    clink lift.wav 3800 0.2
    later lift_late.wav lift.wav 0.08
    mix out.wav 0.6 scrape.wav 1 lift_late.wav
    publish out.wav
}

cues__throwCoin() {  # a coin flicked into the air: the thumb's click and the spinning ring
    begin cues/throwCoin effect
    click flick.wav 4000
    tone spin.wav synth 0.5 sine 5200 synth 0.5 sine mix 7300 tremolo 25 90 fade l 0 0.5 0.5
    mix out.wav 1 flick.wav 0.8 spin.wav
    publish out.wav
}

cues__winCoinSfx() {  # money won or paid: a handful of coins jingling
    begin cues/winCoinSfx effect
    local hz parts=() i=0
    for hz in 3100 4400 3700 5200 3400 4800 4000 5600; do
        clink "coin_$i.wav" "$hz" 0.35
        later "coin_late_$i.wav" "coin_$i.wav" "$(calc "$i * 0.07 + ($i % 3) * 0.013")"
        parts+=(1 "coin_late_$i.wav")
        i=$((i + 1))
    done
    mix out.wav "${parts[@]}"
    publish out.wav
}

cues__gamblingClick() {  # a button of the betting panels: a short wooden click
    begin cues/gamblingClick effect
    click tick.wav 1800
    knock wood.wav 1200 0.08
    mix out.wav 0.6 tick.wav 1 wood.wav
    publish out.wav
}

cues__lever() {  # the race start lever: a ratchet run, then the clunk into place
    begin cues/lever effect
    click tooth.wav 2800
    scatter ratchet.wav 0.45 tooth.wav 0 0.1 0.18 0.25 0.31 0.36
    clang clunk.wav 300 0.3
    later clunk_late.wav clunk.wav 0.42
    mix out.wav 1 ratchet.wav 0.8 clunk_late.wav
    publish out.wav
}

cues__finishHorse() {  # the finish: a large bell struck twice
    begin cues/finishHorse effect
    clink bell.wav 880 1.2
    scatter out.wav 1.5 bell.wav 0 0.35:0.8
    publish out.wav
}

horses__hoofbeats_loop() {  # four horses galloping on dirt, one second that repeats seamlessly
    begin horses/hoofbeats_loop loop
    thud hoof_body.wav 110 0.06
    noise hoof_dirt.wav brown 0.06 lowpass 800 fade l 0 0.06 0.06
    mix hoof.wav 1 hoof_body.wav 0.7 hoof_dirt.wav
    # Each horse's stride lasts half a second and lands in three beats; the horses are staggered
    # so the four strides blur into a drumming, all inside the one-second period.
    local start times=()
    for start in 0.02 0.13 0.23 0.31; do
        times+=("$start" "$(calc "$start + 0.07"):0.8" "$(calc "$start + 0.15"):0.9")
        times+=("$(calc "$start + 0.5")" "$(calc "$start + 0.57"):0.8" "$(calc "$start + 0.65"):0.9")
    done
    scatter gallop.wav 1.0 hoof.wav "${times[@]}"
    loop out.wav gallop.wav reverb 20 50 30
    publish out.wav
}
