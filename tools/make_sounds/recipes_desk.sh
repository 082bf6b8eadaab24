# The inspection desk: objects and papers on the desk, the stamps, the field comparison, the desk
# computer and the loudspeaker's microphone.

cues__drop() {  # items let go onto the desk: a soft knock with a little paper
    begin cues/drop effect
    thud body.wav 150 0.18
    rustle paper.wav 0.12 600 4000 40
    mix out.wav 1 body.wav 0.5 paper.wav
    publish out.wav
}

cues__take() {  # a stamp lifted from the desk: a light tap and a short lift off the wood
    begin cues/take effect
    knock tap.wav 1400 0.05
    slide lift.wav 0.12 1500 5000
    later lift_late.wav lift.wav 0.03
    mix out.wav 1 tap.wav 0.6 lift_late.wav
    publish out.wav
}

cues__stamp() {  # the denied stamp: a heavy, low thud of rubber through paper into wood
    begin cues/stamp effect
    thud body.wav 62 0.5
    knock wood.wav 320 0.12
    mix out.wav 1 body.wav 0.7 wood.wav
    publish out.wav
}

cues__stamp2() {  # the approved stamp: the same gesture, lighter and higher
    begin cues/stamp2 effect
    thud body.wav 135 0.25
    knock wood.wav 750 0.07
    mix out.wav 1 body.wav 0.6 wood.wav
    publish out.wav
}

cues__dropPassport() {  # a passport slapped onto the counter
    begin cues/dropPassport effect
    thud slap.wav 220 0.1
    rustle pages.wav 0.1 1000 7000 60
    mix out.wav 1 slap.wav 0.8 pages.wav
    publish out.wav
}

cues__takePassport() {  # a passport picked up: the cover leaves the counter, pages brush
    begin cues/takePassport effect
    rustle pages.wav 0.25 1500 8000 30
    click cover.wav 2500
    mix out.wav 1 pages.wav 0.3 cover.wav
    publish out.wav
}

cues__documanDrop() {  # documents laid down on the desk
    begin cues/documanDrop effect
    rustle sheets.wav 0.2 800 6000 35
    thud pat.wav 180 0.08
    later pat_late.wav pat.wav 0.08
    mix out.wav 1 sheets.wav 0.6 pat_late.wav
    publish out.wav
}

cues__documanGive() {  # documents pushed across the counter to the window
    begin cues/documanGive effect
    slide push.wav 0.35 800 6000
    rustle sheets.wav 0.15 1200 7000 45
    mix out.wav 1 push.wav 0.5 sheets.wav
    publish out.wav
}

cues__documanKeep() {  # documents squared into a pile: two quick shuffles
    begin cues/documanKeep effect
    rustle shuffle.wav 0.12 900 7000 50
    scatter out.wav 0.35 shuffle.wav 0 0.16:0.8
    publish out.wav
}

cues__documanTake() {  # a sheet snatched up: a short bright crinkle
    begin cues/documanTake effect
    rustle out.wav 0.16 2000 9000 55
    publish out.wav
}

cues__objCheckerButton() {  # the small selector on a document field: a soft tick
    begin cues/objCheckerButton effect
    beep out.wav sine 1800 0.03
    publish out.wav
}

cues__dataComporision() {  # comparison starts: three quick rising scan beeps over a hiss
    begin cues/dataComporision effect
    beep b1.wav square 660 0.06
    beep b2.wav square 880 0.06
    beep b3.wav square 1100 0.06
    join beeps.wav b1.wav b2.wav b3.wav
    noise hiss.wav white 0.2 bandpass 3000 1q fade h 0.05 0.2 0.1
    mix out.wav 1 beeps.wav 0.3 hiss.wav
    publish out.wav
}

cues__dataMatched() {  # fields agree: a bright rising two-note chime
    begin cues/dataMatched effect
    chime out.wav 0.1 E5 B5
    publish out.wav
}

cues__dataMissed() {  # fields disagree: a low buzz
    begin cues/dataMissed effect
    beep out.wav square 150 0.35
    publish out.wav
}

cues__dataIrrelevant() {  # fields not comparable: a flat, neutral double blip
    begin cues/dataIrrelevant effect
    beep blip.wav triangle 520 0.07
    scatter out.wav 0.2 blip.wav 0 0.11
    publish out.wav
}

cues__click() {  # the computer's mouse: press and release
    begin cues/click effect
    click press.wav 4500
    click release.wav 5500
    scatter out.wav 0.08 press.wav 0 0.04:0.5
    publish out.wav
}

pc_switch() {  # the desk computer's power switch: a plastic clack
    click clack.wav 2200
    knock body.wav 900 0.04
    mix "$1" 1 clack.wav 0.6 body.wav
}

cues__pcOn() {  # the power switch, then the fan spinning up
    begin cues/pcOn effect
    pc_switch switch.wav
    noise fan.wav pink 0.8 lowpass 900 highpass 120 fade t 0.6 0.8 0.15
    tone whine.wav synth 0.8 sine 120/400 gain -20 fade t 0.6 0.8 0.15
    mix spin.wav 1 fan.wav 0.6 whine.wav
    mix out.wav 1 switch.wav 0.5 spin.wav
    publish out.wav
}

cues__pcClose() {  # the power switch, then the fan winding down
    begin cues/pcClose effect
    pc_switch switch.wav
    noise fan.wav pink 0.7 lowpass 900 highpass 120 fade l 0 0.7 0.7
    tone whine.wav synth 0.7 sine 400/100 gain -20 fade l 0 0.7 0.7
    mix spin.wav 1 fan.wav 0.6 whine.wav
    later spin_late.wav spin.wav 0.03
    mix out.wav 1 switch.wav 0.4 spin_late.wav
    publish out.wav
}

cues__boot() {  # the computer has started: a rising chime
    begin cues/boot effect
    chime out.wav 0.12 C5 E5 G5 C6
    publish out.wav
}

cues__pcShutdown() {  # the computer shuts down: the boot chime falling
    begin cues/pcShutdown effect
    chime out.wav 0.14 C6 G5 E5 C5
    publish out.wav
}

cues__error1() {  # a wrong decision: two falling alert tones
    begin cues/error1 effect
    beep hi.wav square 880 0.15
    beep lo.wav square 620 0.25
    join out.wav hi.wav lo.wav
    publish out.wav
}

cues__error2() {  # a wrong decision, the other alert: three harsh buzzes
    begin cues/error2 effect
    beep buzz.wav sawtooth 220 0.1
    scatter out.wav 0.42 buzz.wav 0 0.15 0.3
    publish out.wav
}

cues__micStart() {  # the loudspeaker's microphone switched on: a pop, mains hum, faint ringing
    begin cues/micStart effect
    thud pop.wav 90 0.06
    tone hum.wav synth 0.4 sine 100 synth 0.4 sine mix 200 synth 0.4 sine mix 300 \
        fade h 0.02 0.4 0.2
    tone ring.wav synth 0.4 sine 2200 gain -12 fade h 0.1 0.4 0.2
    mix out.wav 1 pop.wav 0.5 hum.wav 0.15 ring.wav
    publish out.wav
}

computer__hum_loop() {  # the desk computer running: a mains hum with a soft fan hiss, seamless
    begin computer/hum_loop loop
    tone hum.wav synth 1 sine 50 synth 1 sine mix 100 synth 1 sine mix 150 gain -8
    noise fan.wav pink 1 highpass 800 lowpass 3000 gain -14
    mix period.wav 1 hum.wav 0.6 fan.wav
    loop out.wav period.wav lowpass 4000
    publish out.wav
}
