// Mixes playing clips into an interleaved float stream: overlapping one-shots, loops, per-voice
// volume, left/right balance and pitch, and a master volume. Pure arithmetic; the SDL back end
// calls it from the audio device's thread while holding the device lock.
#pragma once

#include <vector>

#include "engine/audio_backend.h"

namespace engine {

class Mixer {
public:
    // `outputRate` in frames per second; `outputChannels` 1 or 2.
    Mixer(int outputRate, int outputChannels);

    // Starts a voice; returns 0 (no voice) for a missing or empty clip. Volume is linear and
    // at least 0; pitch is a rate factor, kept within [1/64, 16] so a voice always ends.
    VoiceId play(const AudioClip& clip, float volume, float pitch, bool loop);
    void stop(VoiceId voice);  // unknown or finished voices are ignored
    void setVoiceVolume(VoiceId voice, float volume);
    // -1 to 1, shared out by panGains (audio_listener.h); a mono output ignores it.
    void setVoicePan(VoiceId voice, float pan);
    void setVoicePitch(VoiceId voice, float pitch);
    void setMasterVolume(float volume);

    // Overwrites `frames` frames of `out` with the mix, clipped to [-1, 1]. Finished one-shots
    // are dropped.
    void mix(float* out, int frames);

    std::size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        VoiceId id;
        AudioClip clip;
        double position;  // in source frames
        double step;      // source frames per output frame
        float volume;
        bool loop;
        float left = 1, right = 1;  // channel gains from the balance
    };
    Voice* find(VoiceId voice);
    double stepFor(const AudioClip& clip, float pitch) const;
    // Adds one voice into `out`; returns false once a one-shot has played to its end.
    bool mixVoice(Voice& voice, float* out, int frames) const;

    int rate_, channels_;
    float master_ = 1;
    VoiceId nextId_ = 1;
    std::vector<Voice> voices_;
};

}  // namespace engine
