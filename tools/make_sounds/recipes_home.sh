# The house and the town: doors, drawers, bed, medicine, the newspaper and letter, the map, the
# desk chair and curtain, the bus leaving and the ending pages.

cues__wood_doorOpen() {  # a wooden door opened: the latch, then a long low creak
    begin cues/wood_doorOpen effect
    click latch.wav 1800
    creak hinge.wav 0.9 22 55 700
    later hinge_late.wav hinge.wav 0.06
    mix out.wav 0.7 latch.wav 1 hinge_late.wav
    publish out.wav
}

cues__wood_doorClose() {  # a wooden door shut: a hollow knock into the frame and the latch
    begin cues/wood_doorClose effect
    knock frame.wav 300 0.25
    thud weight.wav 90 0.3
    click latch.wav 1600
    later latch_late.wav latch.wav 0.05
    mix out.wav 1 frame.wav 0.8 weight.wav 0.5 latch_late.wav
    publish out.wav
}

shop_bell() {  # the little bell over the gas stand's door
    clink ding.wav 2100 0.7
    clink dong.wav 2500 0.5
    later dong_late.wav dong.wav 0.12
    mix "$1" 1 ding.wav 0.6 dong_late.wav
}

cues__gasDoorOpen() {  # the gas stand's light door: a rattle of its glass and the shop bell
    begin cues/gasDoorOpen effect
    creak hinge.wav 0.35 35 60 1200
    shop_bell bell.wav
    later bell_late.wav bell.wav 0.1
    mix out.wav 0.6 hinge.wav 1 bell_late.wav
    publish out.wav
}

cues__gasDoorClose() {  # the gas stand's door falling shut, the bell swinging
    begin cues/gasDoorClose effect
    thud shut.wav 120 0.2
    knock glass.wav 1500 0.06
    shop_bell bell.wav
    later bell_late.wav bell.wav 0.05
    mix out.wav 1 shut.wav 0.5 glass.wav 0.6 bell_late.wav
    publish out.wav
}

cues__metalDoorOpen() {  # a heavy metal door: the bolt clunks, the hinges grind
    begin cues/metalDoorOpen effect
    clang bolt.wav 420 0.2
    creak grind.wav 1.0 15 30 1400
    later grind_late.wav grind.wav 0.1
    mix out.wav 0.8 bolt.wav 1 grind_late.wav
    publish out.wav
}

cues__metalDoorClose() {  # a heavy metal door slammed: a deep ringing clang
    begin cues/metalDoorClose effect
    clang ring.wav 160 1.2
    thud slam.wav 70 0.3
    mix out.wav 1 ring.wav 0.9 slam.wav
    publish out.wav
}

cues__drawerOpen() {  # a wooden drawer pulled out, stopping with a knock
    begin cues/drawerOpen effect
    slide run.wav 0.35 200 1800
    knock stop.wav 500 0.08
    later stop_late.wav stop.wav 0.33
    mix out.wav 1 run.wav 0.8 stop_late.wav
    publish out.wav
}

cues__drawerClose() {  # a wooden drawer pushed in, closing with a thump
    begin cues/drawerClose effect
    slide run.wav 0.25 250 2200
    thud home.wav 110 0.2
    knock wood.wav 400 0.1
    mix stop.wav 1 home.wav 0.8 wood.wav
    later stop_late.wav stop.wav 0.22
    mix out.wav 0.8 run.wav 1 stop_late.wav
    publish out.wav
}

cues__enterbed() {  # lying down: the bed's springs creak under the blanket's rustle
    begin cues/enterbed effect
    creak springs.wav 0.5 60 40 500
    creak settle.wav 0.3 45 35 650
    later settle_late.wav settle.wav 0.4
    rustle blanket.wav 0.7 200 3000 12
    mix out.wav 1 springs.wav 0.7 settle_late.wav 0.8 blanket.wav
    publish out.wav
}

cues__buyMedicine() {  # paying at the counter: two coins, then the paper bag
    begin cues/buyMedicine effect
    clink coin1.wav 3600 0.3
    clink coin2.wav 4300 0.3
    later coin2_late.wav coin2.wav 0.1
    rustle bag.wav 0.3 500 5000 30
    later bag_late.wav bag.wav 0.22
    mix out.wav 1 coin1.wav 0.9 coin2_late.wav 0.8 bag_late.wav
    publish out.wav
}

cues__drinkPotion() {  # a bottle uncorked and drunk in three gulps
    begin cues/drinkPotion effect
    thud pop.wav 500 0.05
    tone gulp_tone.wav synth 0.12 sine 280/130 fade h 0.01 0.12 0.06
    noise gulp_wet.wav brown 0.12 lowpass 700 fade h 0.01 0.12 0.06
    mix gulp.wav 1 gulp_tone.wav 0.6 gulp_wet.wav
    scatter gulps.wav 1.2 gulp.wav 0.3 0.6:0.9 0.9:0.8
    mix out.wav 0.5 pop.wav 1 gulps.wav
    publish out.wav
}

cues__newspaper() {  # a big page turned: a slow, low paper swish
    begin cues/newspaper effect
    rustle page.wav 0.5 400 6000 18
    slide air.wav 0.4 300 2500
    mix out.wav 1 page.wav 0.5 air.wav
    publish out.wav
}

cues__map() {  # the map unfolded: crinkles one over another
    begin cues/map effect
    rustle fold1.wav 0.3 700 7000 35
    rustle fold2.wav 0.35 500 5000 22
    rustle fold3.wav 0.25 1200 9000 50
    later fold2_late.wav fold2.wav 0.2
    later fold3_late.wav fold3.wav 0.42
    mix out.wav 1 fold1.wav 1 fold2_late.wav 0.8 fold3_late.wav
    publish out.wav
}

cues__signature() {  # a pen signing: quick scratchy strokes
    begin cues/signature effect
    noise strokes.wav white 0.8 highpass 2500 lowpass 7000 tremolo 9 90 tremolo 13 60 \
        fade h 0.05 0.8 0.1
    publish strokes.wav
}

cues__curtain() {  # the window curtain drawn: a cloth swish and the rings along the rail
    begin cues/curtain effect
    slide cloth.wav 0.6 200 2500
    clink ring.wav 2500 0.1
    scatter rings.wav 0.6 ring.wav 0.05 0.13:0.7 0.22:0.8 0.33:0.5
    mix out.wav 1 cloth.wav 0.5 rings.wav
    publish out.wav
}

cues__sitChair() {  # sitting down: the chair creaks, the cushion takes the weight
    begin cues/sitChair effect
    creak frame.wav 0.35 40 30 600
    thud cushion.wav 110 0.15
    later cushion_late.wav cushion.wav 0.05
    mix out.wav 1 frame.wav 1 cushion_late.wav
    publish out.wav
}

cues__getUpChair() {  # getting up: the chair scraped back over the floor
    begin cues/getUpChair effect
    slide scrape.wav 0.4 400 4000
    creak squeak.wav 0.4 90 140 1500
    mix out.wav 1 scrape.wav 0.6 squeak.wav
    publish out.wav
}

cues__switchWet() {  # an ending page turns: a soft whoosh ending in a drop of water
    begin cues/switchWet effect
    slide whoosh.wav 0.45 300 3000
    tone drop.wav synth 0.08 sine 500/1600 fade h 0.005 0.08 0.05
    later drop_late.wav drop.wav 0.35
    mix out.wav 1 whoosh.wav 0.8 drop_late.wav
    publish out.wav
}

cues__truckSfx() {  # the bus pulling away: brakes released with a hiss, the diesel revving up
    begin cues/truckSfx effect
    noise hiss.wav white 0.4 highpass 3000 fade l 0 0.4 0.4
    tone rev.wav synth 1.4 sawtooth 30/55 synth 1.4 square mix 60/110 gain -6 tremolo 12 60 \
        lowpass 500 overdrive 10 fade h 0.2 1.4 0.4
    noise rumble.wav brown 1.4 lowpass 300 fade h 0.2 1.4 0.4
    mix engine.wav 1 rev.wav 0.6 rumble.wav
    later engine_late.wav engine.wav 0.2
    mix out.wav 0.6 hiss.wav 1 engine_late.wav
    publish out.wav
}
