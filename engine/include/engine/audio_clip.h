// Decoded sound data shared by audio sources, the recording back end and the device back end.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClipData {
    std::string name;  // the clip's asset name, e.g. "cues/stamp"
    int sampleRate = 22050;
    int channels = 1;
    std::vector<float> samples;  // interleaved, each in [-1, 1]

    float lengthSeconds() const {
        return channels > 0 && sampleRate > 0
                   ? static_cast<float>(samples.size()) / static_cast<float>(channels * sampleRate)
                   : 0.0f;
    }
};

// Clips are immutable once loaded and shared by every source that plays them.
using AudioClip = std::shared_ptr<const AudioClipData>;

}  // namespace engine
