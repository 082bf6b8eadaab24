/*
 * Plays no sound but records each voice it hands out, with the frame and time of its start. Later
 * calls find the record by voice number and overwrite its volume, balance, pitch or stopped mark,
 * so a record shows the latest values and not their history.
 */
#include "engine/recording_audio.h"

#include <algorithm>

#include "engine/time.h"

namespace engine {

VoiceId RecordingAudioBackend::play(const AudioClip& clip, float volume, float pitch, bool loop) {
    // An empty clip leaves no record and uses up no number; AudioSource reads the 0 as no voice.
    if (!clip) return 0;
    VoiceId v = nextVoice_++;
    plays_.push_back({v, clip->name, volume, pitch, loop, time_.frameCount, time_.time});
    return v;
}

// Voices are numbered in the order they start, so the plays are sorted by voice.
RecordingAudioBackend::Play* RecordingAudioBackend::findPlay(VoiceId voice) {
    auto it = std::lower_bound(plays_.begin(), plays_.end(), voice,
                               [](const Play& p, VoiceId v) { return p.voice < v; });
    return it != plays_.end() && it->voice == voice ? &*it : nullptr;
}

const RecordingAudioBackend::Play* RecordingAudioBackend::find(VoiceId voice) const {
    return const_cast<RecordingAudioBackend*>(this)->findPlay(voice);
}

void RecordingAudioBackend::stop(VoiceId voice) {
    if (Play* p = findPlay(voice)) p->stopped = true;
}

void RecordingAudioBackend::setVoiceVolume(VoiceId voice, float volume) {
    if (Play* p = findPlay(voice)) p->volume = volume;
}

void RecordingAudioBackend::setVoicePan(VoiceId voice, float pan) {
    if (Play* p = findPlay(voice)) p->pan = pan;
}

void RecordingAudioBackend::setVoicePitch(VoiceId voice, float pitch) {
    if (Play* p = findPlay(voice)) p->pitch = pitch;
}

// Counts starts, so stopped voices and repeated plays of the same clip are included.
int RecordingAudioBackend::count(const std::string& clip) const {
    return static_cast<int>(
        std::count_if(plays_.begin(), plays_.end(), [&](const Play& p) { return p.clip == clip; }));
}

}  // namespace engine
