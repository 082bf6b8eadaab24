// The engine's one random source. Seed it to repeat a run exactly.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 1) : generator_(seed) {}
    void seed(uint32_t seed) { generator_.seed(seed); }

    // A whole number in [min, max); `min` when the range is empty.
    int range(int min, int max);
    // A float in [min, max], both ends included.
    float range(float min, float max);
    // A float in [0, 1], both ends included.
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 generator_;
};

}  // namespace engine
