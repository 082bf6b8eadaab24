#include "engine/random.h"

namespace engine {

int Random::range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(generator_);
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    // Draw from 2^24 + 1 evenly spaced steps so both ends can come out.
    constexpr uint32_t kSteps = 1u << 24;
    uint32_t step = std::uniform_int_distribution<uint32_t>(0, kSteps)(generator_);
    return min + (max - min) * (static_cast<float>(step) / static_cast<float>(kSteps));
}

}  // namespace engine
