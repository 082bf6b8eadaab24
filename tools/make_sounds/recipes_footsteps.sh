# Footsteps of the walking player for each ground tag, and the landing after a fall. Four steps
# per ground, each a little different in pitch, grain and noise, so that the game's rule of never
# playing the same step twice in a row always has something else to pick.

grass_step() {  # N: a foot pressing into grass, a soft brushing swish
    begin "footsteps/grass_$1" effect
    rustle blades.wav 0.18 1000 6000 "$((38 + $1 * 7))"
    thud heel.wav "$((80 + $1 * 6))" 0.08
    mix out.wav 1 blades.wav 0.4 heel.wav
    publish out.wav
}

asphalt_step() {  # N: a hard heel on asphalt, a sharp tap and a gritty scuff
    begin "footsteps/asphalt_$1" effect
    knock tap.wav "$((1700 + $1 * 150))" 0.05
    slide scuff.wav 0.08 2000 8000
    later scuff_late.wav scuff.wav 0.02
    thud heel.wav "$((115 + $1 * 5))" 0.06
    mix out.wav 1 tap.wav 0.5 scuff_late.wav 0.6 heel.wav
    publish out.wav
}

wood_step() {  # N: a step on floorboards, a hollow knock with the boards giving a little
    begin "footsteps/wood_$1" effect
    knock board.wav "$((420 + $1 * 40))" 0.12
    thud heel.wav "$((100 + $1 * 8))" 0.15
    mix out.wav 1 board.wav 0.8 heel.wav
    publish out.wav
}

dirt_step() {  # N: a step on a dirt path, a dull crunch of grit
    begin "footsteps/dirt_$1" effect
    rustle grit.wav 0.16 400 3000 "$((55 + $1 * 9))"
    thud heel.wav "$((75 + $1 * 5))" 0.1
    mix out.wav 1 grit.wav 0.7 heel.wav
    publish out.wav
}

footsteps__grass_1() { grass_step 1; }
footsteps__grass_2() { grass_step 2; }
footsteps__grass_3() { grass_step 3; }
footsteps__grass_4() { grass_step 4; }
footsteps__asphalt_1() { asphalt_step 1; }
footsteps__asphalt_2() { asphalt_step 2; }
footsteps__asphalt_3() { asphalt_step 3; }
footsteps__asphalt_4() { asphalt_step 4; }
footsteps__wood_1() { wood_step 1; }
footsteps__wood_2() { wood_step 2; }
footsteps__wood_3() { wood_step 3; }
footsteps__wood_4() { wood_step 4; }
footsteps__dirt_1() { dirt_step 1; }
footsteps__dirt_2() { dirt_step 2; }
footsteps__dirt_3() { dirt_step 3; }
footsteps__dirt_4() { dirt_step 4; }

footsteps__land() {  # landing after a drop: both feet hit at once
    begin footsteps/land effect
    thud feet.wav 75 0.25
    slide scuff.wav 0.12 500 4000
    mix out.wav 1 feet.wav 0.5 scuff.wav
    publish out.wav
}

footsteps__jump() {  # pushing off the ground: a short scuff
    begin footsteps/jump effect
    slide push.wav 0.1 600 5000
    thud toes.wav 130 0.06
    mix out.wav 1 push.wav 0.6 toes.wav
    publish out.wav
}
