// Where the engine's audio sources send their sound: a real device (front end) or the
// recording back end that headless runs and tests read.
#pragma once

#include <cstdint>

#include "engine/audio_clip.h"

namespace engine {

using VoiceId = uint32_t;  // 0 is never a valid voice

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts a clip. `volume` is the final linear gain (source volume times one-shot scale),
    // `pitch` a playback-rate factor. Returns the voice so a looping sound can be stopped.
    virtual VoiceId play(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setVoiceVolume(VoiceId voice, float volume) = 0;
    // Left/right balance of a playing voice: -1 only the left channel, 0 both at full gain,
    // 1 only the right (see panGains in audio_listener.h). Voices start centred.
    virtual void setVoicePan(VoiceId voice, float pan) = 0;
    // A new playback-rate factor for a playing voice (an engine revving up).
    virtual void setVoicePitch(VoiceId voice, float pitch) = 0;
    // Master gain, linear, from the mixer's "volume" parameter.
    virtual void setMasterVolume(float volume) = 0;
};

}  // namespace engine
