# The player's car, the bus and the horns.

# honk OUT SECONDS: one press of a car horn, two detuned reedy tones through a small speaker.
honk() {
    local out=$1 len=$2
    tone "$out" synth "$len" square 415 synth "$len" square mix 523 gain -6 \
        bandpass 900 1.2q overdrive 8 fade h 0.01 "$len" 0.04
}

cues__horn() {  # the day's end: a car horn sounded twice outside
    begin cues/horn effect
    honk short.wav 0.25
    honk long.wav 0.5
    later long_late.wav long.wav 0.35
    mix out.wav 1 short.wav 1 long_late.wav
    publish out.wav
}

car__horn() {  # the car's own horn: one firm press
    begin car/horn effect
    honk out.wav 0.45
    publish out.wav
}

# engine_period OUT FIRING_HZ GROWL_HZ NOISE_LOWPASS: one second of an idling engine, the firing
# pulses beating on a low growl. Whole-number frequencies make the second repeat exactly.
engine_period() {
    local out=$1 firing=$2 growl=$3 rumble=$4
    tone pulses.wav synth 1 sawtooth "$growl" synth 1 square mix "$((growl * 2))" \
        gain -6 tremolo "$firing" 70
    noise rumble.wav brown 1 lowpass "$rumble"
    mix "$out" 1 pulses.wav 0.5 rumble.wav
}

car__engine_loop() {  # the car's engine idling, a seamless loop; the game raises its pitch
    begin car/engine_loop loop
    engine_period period.wav 20 40 400
    loop out.wav period.wav lowpass 700 overdrive 6
    publish out.wav
}

bus__engine_loop() {  # the bus's diesel idling: lower, rougher and slower than the car
    begin bus/engine_loop loop
    engine_period period.wav 14 28 250
    loop out.wav period.wav lowpass 450 overdrive 12
    publish out.wav
}

cranking() {  # OUT SECONDS: the starter motor turning the engine over, about 6 times a second
    local out=$1 len=$2
    tone "$out" synth "$len" sawtooth 90 synth "$len" sine mix 300 gain -6 tremolo 6 90 \
        lowpass 1500 fade h 0.05 "$len" 0.1
}

engine_catch() {  # OUT: the engine firing up and settling to idle
    tone "$1" synth 1.1 sawtooth 30/50 synth 1.1 square mix 60/100 gain -6 tremolo 20 60 \
        lowpass 700 overdrive 6 fade h 0.05 1.1 0.3
}

car__carStart() {  # the key turned: the starter cranks and the engine catches
    begin car/carStart effect
    cranking crank.wav 0.8
    engine_catch catch.wav
    later catch_late.wav catch.wav 0.7
    mix out.wav 0.8 crank.wav 1 catch_late.wav
    publish out.wav
}

car__carFail() {  # the key turned: the starter cranks on and the engine only coughs
    begin car/carFail effect
    cranking crank.wav 1.4
    thud cough.wav 60 0.15
    later cough_late.wav cough.wav 1.3
    mix out.wav 1 crank.wav 0.8 cough_late.wav
    publish out.wav
}

car__carStop() {  # the engine switched off or run dry: it slows, shudders and dies
    begin car/carStop effect
    tone die.wav synth 0.9 sawtooth 45/15 synth 0.9 square mix 90/30 gain -6 lowpass 600 \
        fade l 0 0.9 0.9
    thud shudder.wav 50 0.2
    later shudder_late.wav shudder.wav 0.5
    mix out.wav 1 die.wav 0.7 shudder_late.wav
    publish out.wav
}

car__carKey1() {  # the key pushed into the ignition, the key ring jingling
    begin car/carKey1 effect
    slide insert.wav 0.12 3000 9000
    clink ring1.wav 3900 0.2
    clink ring2.wav 4600 0.18
    later ring2_late.wav ring2.wav 0.07
    click seat.wav 2400
    later seat_late.wav seat.wav 0.12
    mix out.wav 0.6 insert.wav 0.5 ring1.wav 0.4 ring2_late.wav 1 seat_late.wav
    publish out.wav
}

car__carKey() {  # the key turned back
    begin car/carKey effect
    click turn.wav 2400
    clink ring.wav 3000 0.3
    mix out.wav 1 turn.wav 0.7 ring.wav
    publish out.wav
}

car__handbrake() {  # the handbrake pulled up: a quick ratchet climbing in pitch
    begin car/handbrake effect
    local i parts=()
    for i in 0 1 2 3 4 5 6 7; do
        click "tooth_$i.wav" "$((2000 + i * 150))"
        later "tooth_late_$i.wav" "tooth_$i.wav" "$(calc "$i * 0.045")"
        parts+=(1 "tooth_late_$i.wav")
    done
    mix out.wav "${parts[@]}"
    publish out.wav
}

car__handbrakeRelease() {  # the handbrake released: the button clicks, the lever drops
    begin car/handbrakeRelease effect
    click button.wav 3000
    slide drop.wav 0.15 800 4000
    later drop_late.wav drop.wav 0.05
    thud rest.wav 140 0.1
    later rest_late.wav rest.wav 0.2
    mix out.wav 1 button.wav 0.6 drop_late.wav 0.8 rest_late.wav
    publish out.wav
}

car__openDoor() {  # the car door opened: the handle clacks, the door unlatches and swings
    begin car/openDoor effect
    click handle.wav 1500
    knock latch.wav 600 0.08
    later latch_late.wav latch.wav 0.05
    creak hinge.wav 0.3 60 80 1100
    later hinge_late.wav hinge.wav 0.12
    mix out.wav 1 handle.wav 1 latch_late.wav 0.5 hinge_late.wav
    publish out.wav
}

car__closeDoor() {  # the car door slammed: a solid thump with a short metal ring
    begin car/closeDoor effect
    thud slam.wav 90 0.3
    clang panel.wav 400 0.3
    click latch.wav 1800
    mix out.wav 1 slam.wav 0.4 panel.wav 0.5 latch.wav
    publish out.wav
}
