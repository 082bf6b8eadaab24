// Audio sources and the mixer, as scene components. They send their sound to the engine's
// audio back end: the device in a window, the recording back end in headless runs and tests.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio_backend.h"
#include "engine/audio_listener.h"
#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {

// Plays clips: one looping or one-off "main" clip, plus any number of overlapping one-shots.
// A positioned source (spatialBlend above 0) is heard from the scene's AudioListener: quieter
// with distance and to the left or right (audio_listener.h); its voices follow both as they
// move, every frame.
class AudioSource : public Behaviour {
public:
    AudioClip clip;    // the main clip, for play()
    float volume = 1;  // linear gain, 0 to 1
    // Playback-rate factor; a change reaches the playing voices at the end of the frame.
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    float spatialBlend = 0;   // 0: flat, the same everywhere; 1: fully by place
    float minDistance = 1;    // metres within which a positioned source is at full volume
    float maxDistance = 500;  // metres beyond which it is silent

    static void describe(TypeBuilder<AudioSource>& t);

    // Starts the main clip from the beginning (stopping it first if it was playing).
    void play();
    void stop();
    // Plays `oneShot` once at volume × volumeScale, overlapping whatever already plays.
    void playOneShot(const AudioClip& oneShot, float volumeScale = 1);
    // True while the main clip plays (always, once started, for a loop).
    bool isPlaying() const;
    // Applies a changed volume or pitch to the voices that are already playing.
    void refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct OneShot {
        VoiceId voice;
        float scale;  // the volumeScale it was played with
        double ends;  // real clock at which it has played out
    };
    // The gain of the main voice as heard now: the volume, times distance for a positioned
    // source. A one-shot's is this times its scale.
    float gainHeard(const SpatialSound& heard) const;
    // Sends the voices' gain and balance for `heard`, and the pitch, when they differ from
    // what was last sent (or always, with `force`). A flat source is always heard as {1, 0},
    // so outside refresh() only its pitch is followed.
    void applyHeard(const SpatialSound& heard, bool force);

    VoiceId mainVoice_ = 0;
    double mainEnds_ = 0;  // real clock at which a non-looping main clip ends
    std::vector<OneShot> oneShots_;
    SpatialSound sent_;  // the gain factor and balance the voices last got
    float sentPitch_ = 1;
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
