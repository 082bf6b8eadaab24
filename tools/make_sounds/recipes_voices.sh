# Speech, all from espeak-ng: the loudspeaker announcements, the officer's words, the immigrants'
# mumbling at the window, the player's murmur and the morning yawn.

# loudspeaker OUT IN: a voice through the crossing's public-address horn: a narrow, slightly
# overdriven band and a hard outdoor echo.
loudspeaker() {
    shape "$1" "$2" gain -6 highpass 500 lowpass 3200 overdrive 12 gain -6 \
        echo 0.8 0.6 90 0.35 reverb 40 50 60
}

# in_room OUT IN: a voice across the desk, with the little room around it.
in_room() {
    shape "$1" "$2" gain -6 highpass 120 reverb 15 50 20
}

cues__voice_next() {  # the loudspeaker calls the next person
    begin cues/voice_next voice
    speak words.wav en+m3 150 35 "Next!"
    loudspeaker out.wav words.wav
    publish out.wav
}

cues__voice_PrepareYourDocuments() {  # the loudspeaker tells the queue to have papers ready
    begin cues/voice_PrepareYourDocuments voice
    speak words.wav en+m3 150 35 "Prepare your documents."
    loudspeaker out.wav words.wav
    publish out.wav
}

# officer_line NAME TEXT: one of the officer's short spoken answers across the desk.
officer_line() {
    begin "cues/$1" voice
    speak words.wav en+m3 145 40 "$2"
    in_room out.wav words.wav
    publish out.wav
}

cues__voice_no() { officer_line voice_no "No."; }
cues__voice_Okay() { officer_line voice_Okay "Okay."; }
cues__voice_Talk1() { officer_line voice_Talk1 "Step forward."; }
cues__voice_Talk2() { officer_line voice_Talk2 "Wait a moment."; }
cues__voice_Talk3() { officer_line voice_Talk3 "Everything is in order."; }
cues__voice_Talk4() { officer_line voice_Talk4 "Move along."; }

cues__talk() {  # the officer thinking aloud under his subtitle: a closed-mouth murmur
    begin cues/talk voice
    speak words.wav en+m7 130 30 "Hmm, hm."
    shape murmur.wav words.wav lowpass 1800
    in_room out.wav murmur.wav
    publish out.wav
}

cues__yawn() {  # waking after the night: a long breathy yawn that sinks in pitch
    begin cues/yawn voice
    speak vowel.wav en+m3 70 55 "Aaaaaaaah."
    shape sigh.wav vowel.wav bend 0.15,-500,0.6 lowpass 1800
    noise breath.wav pink "$(soxi -D sigh.wav)" bandpass 1200 1q fade h 0.2 0 0.4
    mix out.wav 1 sigh.wav 0.4 breath.wav
    publish out.wav
}

# mumble N VOICE PITCH TEXT: one of the immigrants' half-heard lines at the window, made-up
# syllables in a foreign-sounding voice, dulled by the glass between them and the officer.
mumble() {
    begin "voices/mumble_$1" voice
    speak words.wav "$2" 165 "$3" "$4"
    shape out.wav words.wav lowpass 2200 highpass 150 reverb 20 50 20
    publish out.wav
}

voices__mumble_1() { mumble 1 pl+m2 45 "bara nostu, velik manja"; }
voices__mumble_2() { mumble 2 cs+f2 60 "dobre tak, ma visenko"; }
voices__mumble_3() { mumble 3 hr+m4 35 "hmm, pravo sto jane"; }
voices__mumble_4() { mumble 4 sk+f4 65 "ajde kolo, mesta dran"; }
voices__mumble_5() { mumble 5 sl+m1 40 "vot tak pomalu, nu"; }
voices__mumble_6() { mumble 6 ro+m6 50 "nezna, nezna, beri tuo"; }
