/*
 * Sums playing voices into an output buffer, reading each clip at a fractional position so its
 * rate and pitch can differ from the output's. play adds a voice and returns its id; the setters
 * look that id up and change what the next mix reads. mix clears the buffer, lets mixVoice add and
 * advance each voice, erases the finished ones, then scales and clips the sum. Nothing here locks,
 * so the caller must keep calls from overlapping.
 */
#include "mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio_listener.h"

namespace engine {

namespace {
// NaN, infinite and negative volumes become silence; a NaN let through would spoil the sum and
// pass std::clamp unchanged.
float sanitizeVolume(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }
}  // namespace

Mixer::Mixer(int outputRate, int outputChannels)
    : rate_(std::max(1, outputRate)), channels_(std::clamp(outputChannels, 1, 2)) {}

VoiceId Mixer::play(const AudioClip& clip, float volume, float pitch, bool loop) {
    // At least one whole frame is required, since mixVoice takes remainders by the clip's length
    // in frames.
    if (!clip || clip->channels <= 0 || clip->sampleRate <= 0 ||
        clip->samples.size() < static_cast<std::size_t>(clip->channels))
        return 0;
    VoiceId id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // 0 stays "no voice" after wrapping around
    voices_.push_back({id, clip, 0.0, stepFor(clip, pitch), sanitizeVolume(volume), loop});
    return id;
}

double Mixer::stepFor(const AudioClip& clip, float pitch) const {
    if (!std::isfinite(pitch)) pitch = 1;
    pitch = std::clamp(pitch, 1.0f / 64, 16.0f);
    // A 22050 Hz clip at pitch 1 on a 44100 Hz output steps 0.5, so each source frame spans two
    // output frames.
    return static_cast<double>(pitch) * clip->sampleRate / rate_;
}

Mixer::Voice* Mixer::find(VoiceId voice) {
    auto it =
        std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

void Mixer::stop(VoiceId voice) {
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void Mixer::setVoiceVolume(VoiceId voice, float volume) {
    if (Voice* v = find(voice)) v->volume = sanitizeVolume(volume);
}

void Mixer::setVoicePan(VoiceId voice, float pan) {
    if (Voice* v = find(voice)) panGains(pan, v->left, v->right);
}

void Mixer::setVoicePitch(VoiceId voice, float pitch) {
    if (Voice* v = find(voice)) v->step = stepFor(v->clip, pitch);
}

void Mixer::setMasterVolume(float volume) { master_ = sanitizeVolume(volume); }

bool Mixer::mixVoice(Voice& v, float* out, int frames) const {
    const AudioClipData& clip = *v.clip;
    const int sourceChannels = clip.channels;
    const std::size_t length = clip.samples.size() / sourceChannels;  // frames
    auto sample = [&](std::size_t frame, int channel) {
        // Interpolation reads one frame ahead: past the end a one-shot blends towards 0, while a
        // loop wraps to its first frame.
        if (frame >= length) {
            if (!v.loop) return 0.0f;
            frame %= length;
        }
        return clip.samples[frame * sourceChannels + std::min(channel, sourceChannels - 1)];
    };
    // A mono output takes the voice as it is; a stereo one shares it out by the balance.
    const float gains[2] = {channels_ == 2 ? v.left : 1.0f, channels_ == 2 ? v.right : 1.0f};
    for (int f = 0; f < frames; ++f) {
        if (v.position >= static_cast<double>(length)) {
            if (!v.loop) return false;
            // A step can exceed the clip's length, so one subtraction might not do: position 10 in
            // 3 frames becomes 1.
            v.position = std::fmod(v.position, static_cast<double>(length));
        }
        auto index = static_cast<std::size_t>(v.position);
        float t = static_cast<float>(v.position - static_cast<double>(index));
        for (int c = 0; c < channels_; ++c) {
            // A mono output takes the first channel; mono clips feed both output channels.
            float a = sample(index, c), b = sample(index + 1, c);
            // At position 2.25, between samples 0.4 and 0.8, this adds 0.5 before the gains.
            out[f * channels_ + c] += (a + (b - a) * t) * v.volume * gains[c];
        }
        v.position += v.step;
    }
    return v.loop || v.position < static_cast<double>(length);
}

void Mixer::mix(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels_, 0.0f);
    std::erase_if(voices_, [&](Voice& v) { return !mixVoice(v, out, frames); });
    // The master volume comes before clipping, so two voices at 0.8 under a master of 0.5 give an
    // unclipped 0.8.
    for (int i = 0; i < frames * channels_; ++i) out[i] = std::clamp(out[i] * master_, -1.0f, 1.0f);
}

}  // namespace engine
