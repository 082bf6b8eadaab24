/*
 * Plays sound by letting SDL's audio thread pull samples from a Mixer through the fill callback,
 * while the game's calls change that same mixer under the device lock. The constructor either gets
 * a device running or leaves device_ at 0 with the reason in problem_. With device_ at 0 there is
 * no mixer, so the calls here test it before touching mixer_.
 */
#include "sdl_audio.h"

namespace engine {

SdlAudioBackend::SdlAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem_ = std::string("no audio device (") + SDL_GetError() + ")";
        return;
    }
    // Remembered separately from device_, because the subsystem must still be shut down when
    // opening the device fails.
    subsystemStarted_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms: short enough for a stamp to feel immediate
    want.callback = &SdlAudioBackend::fill;
    want.userdata = this;
    // The mixer adapts to the device's rate; SDL converts anything else.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        problem_ = std::string("no audio device (") + SDL_GetError() + ")";
        return;
    }
    channels_ = have.channels;
    mixer_ = std::make_unique<Mixer>(have.freq, have.channels);
    // SDL opens devices paused. Playback starts only once channels_ and mixer_ are set, since the
    // callback uses both unchecked.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::fill(void* self, Uint8* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // A frame is one sample per channel: 8192 bytes of stereo float are 8192 / (4 * 2) = 1024
    // frames.
    int frames = bytes / static_cast<int>(sizeof(float) * backend->channels_);
    backend->mixer_->mix(reinterpret_cast<float*>(stream), frames);
}

VoiceId SdlAudioBackend::play(const AudioClip& clip, float volume, float pitch, bool loop) {
    if (!device_) {
        VoiceId id = silentNextId_++;
        // Skips 0 when the counter wraps, so a silent voice never gets id 0.
        if (silentNextId_ == 0) silentNextId_ = 1;
        return id;
    }
    // Holding the lock keeps the callback from mixing while the voices change.
    SDL_LockAudioDevice(device_);
    VoiceId id = mixer_->play(clip, volume, pitch, loop);
    SDL_UnlockAudioDevice(device_);
    return id;
}

void SdlAudioBackend::stop(VoiceId voice) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_->stop(voice);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::setVoiceVolume(VoiceId voice, float volume) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_->setVoiceVolume(voice, volume);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioBackend::setMasterVolume(float volume) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_->setMasterVolume(volume);
    SDL_UnlockAudioDevice(device_);
}

}  // namespace engine
