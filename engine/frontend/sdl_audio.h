// The audio device back end: engine::AudioBackend on SDL's default output device.
//
// A machine without an audio device (a server, a container) is not an error: the back end logs
// why once, reports available() == false and accepts every call silently, so the game runs on.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/audio_backend.h"
#include "mixer.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default output device (48 kHz stereo float if the device allows).
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool available() const { return device_ != 0; }
    // Why there is no sound, when available() is false.
    const std::string& problem() const { return problem_; }

    VoiceId play(const AudioClip& clip, float volume, float pitch, bool loop) override;
    void stop(VoiceId voice) override;
    void setVoiceVolume(VoiceId voice, float volume) override;
    void setVoicePan(VoiceId voice, float pan) override;
    void setVoicePitch(VoiceId voice, float pitch) override;
    void setMasterVolume(float volume) override;

private:
    static void fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    bool subsystemStarted_ = false;
    std::unique_ptr<Mixer> mixer_;
    int channels_ = 2;
    VoiceId silentNextId_ = 1;  // ids handed out while silent, so callers still get distinct voices
    std::string problem_;
};

}  // namespace engine
