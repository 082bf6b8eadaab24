# The escape incident: the gun locker, the ammunition box, the rifle and the alarm.

cues__sniperShot() {  # a rifle shot: a sharp crack, a low boom and a long rolling tail
    begin cues/sniperShot effect
    noise crack.wav white 0.02 highpass 1500 fade l 0 0.02 0.02
    thud boom.wav 55 0.4
    noise roll.wav brown 1.4 lowpass 1200 fade l 0 1.4 1.4
    mix dry.wav 1 crack.wav 0.8 boom.wav 0.7 roll.wav
    shape out.wav dry.wav gain -6 reverb 70 50 100 pad 0 0.3
    publish out.wav
}

cues__sniperTake() {  # the rifle lifted from the locker: metal parts rattle, the strap brushes
    begin cues/sniperTake effect
    clink rattle1.wav 1600 0.25
    clink rattle2.wav 2300 0.2
    later rattle2_late.wav rattle2.wav 0.07
    slide strap.wav 0.3 300 3000
    thud stock.wav 160 0.12
    mix out.wav 1 rattle1.wav 0.8 rattle2_late.wav 0.6 strap.wav 0.7 stock.wav
    publish out.wav
}

cues__gunRifleDry() {  # the trigger pulled on an empty chamber: one dry metal click
    begin cues/gunRifleDry effect
    click snap.wav 3500
    knock spring.wav 1500 0.05
    clink ring.wav 2200 0.25
    mix out.wav 1 snap.wav 0.6 spring.wav 0.8 ring.wav
    publish out.wav
}

cues__gunReload() {  # the bolt worked: up, back, forward, down
    begin cues/gunReload effect
    click up.wav 2500
    slide back.wav 0.12 1500 6000
    later back_late.wav back.wav 0.06
    click forward.wav 3200
    later forward_late.wav forward.wav 0.28
    clink down.wav 1900 0.12
    later down_late.wav down.wav 0.42
    mix out.wav 1 up.wav 0.7 back_late.wav 1 forward_late.wav 0.8 down_late.wav
    publish out.wav
}

cues__lockOpen() {  # the locker's key turned: click and clack
    begin cues/lockOpen effect
    click first.wav 2600
    click second.wav 1900
    later second_late.wav second.wav 0.12
    clink keyring.wav 3300 0.15
    mix out.wav 1 first.wav 1 second_late.wav 0.3 keyring.wav
    publish out.wav
}

cues__lockerOpen() {  # the locker door swung open: latch, then a short metal hinge squeal
    begin cues/lockerOpen effect
    click latch.wav 3000
    creak hinge.wav 0.5 45 75 1800
    later hinge_late.wav hinge.wav 0.05
    mix out.wav 1 latch.wav 0.7 hinge_late.wav
    publish out.wav
}

cues__lockerClose() {  # the locker door slammed: a ringing sheet-metal clang
    begin cues/lockerClose effect
    clang ring.wav 240 0.9
    thud slam.wav 100 0.2
    mix out.wav 1 ring.wav 0.8 slam.wav
    publish out.wav
}

cues__metalLocked() {  # the locked locker's door tugged: a few short rattles of metal
    begin cues/metalLocked effect
    clang rattle.wav 330 0.25
    scatter out.wav 0.5 rattle.wav 0 0.08:0.7 0.17:0.5
    publish out.wav
}

cues__locked() {  # the locked ammunition box: its catch jiggled
    begin cues/locked effect
    click catch.wav 2200
    knock box.wav 900 0.06
    mix jiggle.wav 1 catch.wav 0.7 box.wav
    scatter out.wav 0.32 jiggle.wav 0 0.09:0.8 0.2
    publish out.wav
}

cues__smallBoxOpen() {  # the ammunition box opened: the latch, then the lid swinging back
    begin cues/smallBoxOpen effect
    click latch.wav 3500
    clink hasp.wav 2600 0.15
    knock lid.wav 1100 0.08
    later lid_late.wav lid.wav 0.1
    mix out.wav 1 latch.wav 0.5 hasp.wav 0.8 lid_late.wav
    publish out.wav
}

cues__smallBoxClose() {  # the ammunition box shut: the lid knocks, the latch snaps
    begin cues/smallBoxClose effect
    knock lid.wav 800 0.12
    click latch.wav 3000
    later latch_late.wav latch.wav 0.05
    mix out.wav 1 lid.wav 0.8 latch_late.wav
    publish out.wav
}

cues__alarm() {  # the escape alarm: a siren rising and falling twice
    begin cues/alarm effect
    tone up.wav synth 0.5 sine 600:1300 synth 0.5 triangle mix 600:1300 gain -6
    tone down.wav synth 0.5 sine 1300:600 synth 0.5 triangle mix 1300:600 gain -6
    join wail.wav up.wav down.wav up.wav down.wav
    shape out.wav wail.wav lowpass 4000 gain -6 reverb 30 fade h 0.05 2.0 0.2
    publish out.wav
}
