// Audio sources and the mixer, as scene components. They send their sound to the engine's
// audio back end: the device in a window, the recording back end in headless runs and tests.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio_backend.h"
#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {

// Plays clips: one looping or one-off "main" clip, plus any number of overlapping one-shots.
class AudioSource : public Behaviour {
public:
    AudioClip clip;    // the main clip, for play()
    float volume = 1;  // linear gain, 0 to 1
    float pitch = 1;   // playback-rate factor
    bool loop = false;
    bool playOnAwake = false;

    static void describe(TypeBuilder<AudioSource>& t);

    // Starts the main clip from the beginning (stopping it first if it was playing).
    void play();
    void stop();
    // Plays `oneShot` once at volume × volumeScale, overlapping whatever already plays.
    void playOneShot(const AudioClip& oneShot, float volumeScale = 1);
    // True while the main clip plays (always, once started, for a loop).
    bool isPlaying() const;
    // Applies a changed volume or pitch to the voice that is already playing.
    void refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    VoiceId mainVoice_ = 0;
    double mainEnds_ = 0;  // real clock at which a non-looping main clip ends
    std::vector<VoiceId> oneShots_;
};

// The master mixer. Its exposed parameter "volume" is the master level in decibels: 0 is full
// volume, -80 or less is silence. Other exposed parameters are kept for whoever reads them.
class AudioMixer : public Behaviour {
public:
    static void describe(TypeBuilder<AudioMixer>& t);

    void setFloat(const std::string& name, float value);
    // False when the parameter was never set.
    bool getFloat(const std::string& name, float& value) const;

    static float decibelsToGain(float decibels);

protected:
    void OnEnable() override;

private:
    std::unordered_map<std::string, float> parameters_;
};

}  // namespace engine
