#include "engine/recording_audio.h"

#include <algorithm>

#include "engine/time.h"

namespace engine {

VoiceId RecordingAudioBackend::play(const AudioClip& clip, float volume, float pitch, bool loop) {
    if (!clip) return 0;
    VoiceId v = nextVoice_++;
    plays_.push_back({v, clip->name, volume, pitch, loop, time_.frameCount, time_.time});
    return v;
}

void RecordingAudioBackend::stop(VoiceId voice) {
    for (Play& p : plays_)
        if (p.voice == voice) p.stopped = true;
}

void RecordingAudioBackend::setVoiceVolume(VoiceId voice, float volume) {
    for (Play& p : plays_)
        if (p.voice == voice) p.volume = volume;
}

int RecordingAudioBackend::count(const std::string& clip) const {
    return static_cast<int>(
        std::count_if(plays_.begin(), plays_.end(), [&](const Play& p) { return p.clip == clip; }));
}

}  // namespace engine
