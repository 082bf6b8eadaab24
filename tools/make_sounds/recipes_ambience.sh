# Sounds around the game rather than in it: the outdoor air of the town and the menu's buttons.

ambient__outdoor_loop() {  # wind over the town with a bird now and then, a seamless loop
    begin ambient/outdoor_loop loop
    noise air.wav pink 2 lowpass 700 tremolo 0.5 40
    tone chirp.wav synth 0.09 sine 3200:4600 gain -6 fade h 0.01 0.09 0.04
    scatter birds.wav 2 chirp.wav 0.4 0.52:0.8 1.45:0.6
    mix period.wav 1 air.wav 0.08 birds.wav
    loop out.wav period.wav reverb 30 50 60
    publish out.wav
}

ui__menu_click() {  # a button of the main menu and its panels
    begin ui/menu_click effect
    beep tone.wav sine 1200 0.04
    click tick.wav 3000
    mix out.wav 1 tone.wav 0.5 tick.wav
    publish out.wav
}
