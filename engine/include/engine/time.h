// The engine's clocks, read-only for components (Behaviour::time()).
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0;           // scaled seconds since the previous frame (0 while paused)
    float unscaledDeltaTime = 0;   // real seconds since the previous frame
    float time = 0;                // scaled seconds since the engine started
    float unscaledTime = 0;        // real seconds since the engine started
    float timeScale = 1;           // 0 pauses scaled time, physics, timed steps and routines
    float fixedDeltaTime = 0.02f;  // scaled seconds per physics step
    uint64_t frameCount = 0;       // frames completed so far; the current frame's number
};

}  // namespace engine
