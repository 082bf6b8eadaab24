// The audio back end of headless runs and tests: it plays nothing and remembers every play.
#pragma once

#include <string>
#include <vector>

#include "engine/audio_backend.h"

namespace engine {

struct Time;

class RecordingAudioBackend : public AudioBackend {
public:
    struct Play {
        VoiceId voice;
        std::string clip;  // the clip's asset name
        float volume;      // final gain of the voice: at the start, then as last changed
        float pitch;       // playback rate: at the start, then as last changed
        bool loop;
        uint64_t frame;  // the frame in which it started
        float time;      // scaled game time at the start, seconds
        bool stopped = false;
        float pan = 0;  // left/right balance as last changed, -1 to 1
    };

    explicit RecordingAudioBackend(const Time& time) : time_(time) {}

    VoiceId play(const AudioClip& clip, float volume, float pitch, bool loop) override;
    void stop(VoiceId voice) override;
    void setVoiceVolume(VoiceId voice, float volume) override;
    void setVoicePan(VoiceId voice, float pan) override;
    void setVoicePitch(VoiceId voice, float pitch) override;
    void setMasterVolume(float volume) override { masterVolume_ = volume; }

    const std::vector<Play>& plays() const { return plays_; }
    float masterVolume() const { return masterVolume_; }
    // How many times a clip has started, by asset name.
    int count(const std::string& clip) const;
    // The play of a voice, or nullptr.
    const Play* find(VoiceId voice) const;
    void clear() { plays_.clear(); }

private:
    Play* findPlay(VoiceId voice);

    const Time& time_;
    std::vector<Play> plays_;
    VoiceId nextVoice_ = 1;
    float masterVolume_ = 1;
};

}  // namespace engine
