#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/engine.h"

namespace engine {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.method("Play", &AudioSource::play);
    t.method("Stop", &AudioSource::stop);
}
ENGINE_COMPONENT(AudioSource);

void AudioSource::OnEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::OnDisable() {
    stop();
    for (VoiceId v : oneShots_) engine().audio().stop(v);
    oneShots_.clear();
}

void AudioSource::play() {
    stop();
    if (!clip || !isActiveAndEnabled()) return;
    float gain = std::clamp(volume, 0.0f, 1.0f);
    mainVoice_ = engine().audio().play(clip, gain, pitch, loop);
    float rate = pitch > 0.01f ? pitch : 0.01f;
    mainEnds_ = engine().realClock() + clip->lengthSeconds() / rate;
}

void AudioSource::stop() {
    if (mainVoice_) engine().audio().stop(mainVoice_);
    mainVoice_ = 0;
}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    float gain = std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, volumeScale);
    VoiceId v = engine().audio().play(oneShot, gain, pitch, false);
    if (v) oneShots_.push_back(v);
    // Only the last few are kept for stopping on disable; older ones have long finished.
    if (oneShots_.size() > 32) oneShots_.erase(oneShots_.begin());
}

bool AudioSource::isPlaying() const {
    if (!mainVoice_) return false;
    return loop || engine().realClock() < mainEnds_;
}

void AudioSource::refresh() {
    if (mainVoice_) engine().audio().setVoiceVolume(mainVoice_, std::clamp(volume, 0.0f, 1.0f));
}

void AudioMixer::describe(TypeBuilder<AudioMixer>& t) {
    (void)t;
}
ENGINE_COMPONENT(AudioMixer);

float AudioMixer::decibelsToGain(float decibels) {
    if (!std::isfinite(decibels) || decibels <= -80.0f) return 0.0f;
    return std::min(1.0f, std::pow(10.0f, decibels / 20.0f));
}

void AudioMixer::OnEnable() {
    float v = 0;
    engine().audio().setMasterVolume(decibelsToGain(getFloat("volume", v) ? v : 0.0f));
}

void AudioMixer::setFloat(const std::string& name, float value) {
    parameters_[name] = value;
    if (name == "volume") engine().audio().setMasterVolume(decibelsToGain(value));
}

bool AudioMixer::getFloat(const std::string& name, float& value) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    value = it->second;
    return true;
}

}  // namespace engine
