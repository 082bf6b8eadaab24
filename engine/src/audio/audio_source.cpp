/*
 * Starts a source's sounds on the audio back end and keeps the running voices matched to what the
 * listener hears. Both ways of starting a sound ask AudioSystem for the gain and balance, bring
 * the voices already running to them, and then start the new voice. Later changes arrive through
 * applyHeard, which compares them with the values last sent to spare the back end needless calls.
 * The end of a sound is reckoned from the real clock, not asked of the back end. The mixer is
 * separate and sets only the master volume.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/engine.h"

namespace engine {

namespace {

// Gain and balance changes smaller than this are not worth a call to the back end.
constexpr float kAudibleChange = 1e-4f;

float clampedVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("spatialBlend", &AudioSource::spatialBlend);
    t.field("minDistance", &AudioSource::minDistance);
    t.field("maxDistance", &AudioSource::maxDistance);
    t.method("Play", &AudioSource::play);
    t.method("Stop", &AudioSource::stop);
}
ENGINE_COMPONENT(AudioSource);

// Runs at each enabling, so a playOnAwake source that is hidden and shown again starts its clip
// from the beginning.
void AudioSource::OnEnable() {
    engine().service<AudioSystem>().add(*this);
    if (playOnAwake && clip) play();
}

void AudioSource::OnDisable() {
    stop();
    for (const OneShot& s : oneShots_) engine().audio().stop(s.voice);
    oneShots_.clear();
    engine().service<AudioSystem>().remove(*this);
}

float AudioSource::gainHeard(const SpatialSound& heard) const {
    return clampedVolume(volume) * heard.gain;
}

void AudioSource::play() {
    // The old voice ends even when the new one cannot start, and a source never has two main
    // voices.
    stop();
    if (!clip || !isActiveAndEnabled()) return;
    const SpatialSound heard = engine().service<AudioSystem>().hear(*this);
    applyHeard(heard, false);  // the one-shots still playing, to the same place
    AudioBackend& audio = engine().audio();
    mainVoice_ = audio.play(clip, gainHeard(heard), pitch, loop);
    if (mainVoice_ && heard.pan != 0) audio.setVoicePan(mainVoice_, heard.pan);
    // The floor keeps the division below positive: a 2 second clip lasts 4 seconds at pitch 0.5,
    // and pitch 0 or less is reckoned as 0.01.
    float rate = pitch > 0.01f ? pitch : 0.01f;
    mainEnds_ = engine().realClock() + clip->lengthSeconds() / rate;
}

void AudioSource::stop() {
    if (mainVoice_) engine().audio().stop(mainVoice_);
    mainVoice_ = 0;
}

void AudioSource::playOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    const SpatialSound heard = engine().service<AudioSystem>().hear(*this);
    applyHeard(heard, false);
    // Negative scales become silence, but there is no upper limit. The scale is stored with the
    // voice so that applyHeard can multiply it in again when the gain changes.
    const float scale = std::max(0.0f, volumeScale);
    AudioBackend& audio = engine().audio();
    VoiceId v = audio.play(oneShot, gainHeard(heard) * scale, pitch, false);
    if (!v) return;
    if (heard.pan != 0) audio.setVoicePan(v, heard.pan);
    float rate = pitch > 0.01f ? pitch : 0.01f;
    oneShots_.push_back({v, scale, engine().realClock() + oneShot->lengthSeconds() / rate});
    // Only the last few are kept for stopping on disable; older ones have long finished.
    if (oneShots_.size() > 32) oneShots_.erase(oneShots_.begin());
}

bool AudioSource::isPlaying() const {
    if (!mainVoice_) return false;
    return loop || engine().realClock() < mainEnds_;
}

void AudioSource::refresh() { applyHeard(engine().service<AudioSystem>().hear(*this), true); }

void AudioSource::applyHeard(const SpatialSound& heard, bool force) {
    AudioBackend& audio = engine().audio();
    // Finished one-shots keep their last gain: the recording reports what they played at.
    const double now = engine().realClock();
    std::erase_if(oneShots_, [&](const OneShot& s) { return s.ends <= now; });
    // Only the heard values are compared, not the volume field, so a new volume reaches running
    // voices at once only through refresh(), which forces the sending.
    if (force || std::fabs(heard.gain - sent_.gain) > kAudibleChange ||
        std::fabs(heard.pan - sent_.pan) > kAudibleChange) {
        const float gain = gainHeard(heard);
        if (mainVoice_) audio.setVoiceVolume(mainVoice_, gain);
        for (const OneShot& s : oneShots_) audio.setVoiceVolume(s.voice, gain * s.scale);
        if (force || heard.pan != sent_.pan) {
            if (mainVoice_) audio.setVoicePan(mainVoice_, heard.pan);
            for (const OneShot& s : oneShots_) audio.setVoicePan(s.voice, heard.pan);
        }
        // Updated only after sending, so slow drift adds up: with gain steps of 0.00004 a frame,
        // the third makes 0.00012 and passes the threshold.
        sent_ = heard;
    }
    if (force || pitch != sentPitch_) {
        if (mainVoice_) audio.setVoicePitch(mainVoice_, pitch);
        for (const OneShot& s : oneShots_) audio.setVoicePitch(s.voice, pitch);
        sentPitch_ = pitch;
    }
}

void AudioMixer::describe(TypeBuilder<AudioMixer>& t) { (void)t; }
ENGINE_COMPONENT(AudioMixer);

// Every 20 decibels down divides the gain by ten, so -20 gives 0.1. From -80 down the result is
// exact silence, and values above 0 are capped at gain 1.
float AudioMixer::decibelsToGain(float decibels) {
    if (!std::isfinite(decibels) || decibels <= -80.0f) return 0.0f;
    return std::min(1.0f, std::pow(10.0f, decibels / 20.0f));
}

void AudioMixer::OnEnable() {
    float v = 0;
    // With no volume stored, 0 decibels is used, which is full gain.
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
