// Turns the trigger overlaps found by each step into enter and exit events.
#pragma once

#include <utility>
#include <vector>

#include "engine/physics_types.h"

class btDispatcher;

namespace engine::physics {

class TriggerTracker {
public:
    // Reads which triggers overlap which bodies from the contact manifolds left by the step
    // just taken and appends one event per overlap that began or ended since the last call.
    // Events come in a fixed order (by trigger, then other handle), so runs are repeatable.
    void update(btDispatcher& dispatcher, std::vector<TriggerEvent>& events);

private:
    struct Overlap {
        BodyHandle trigger;
        BodyHandle other;
        uint64_t triggerUserData = 0;
        uint64_t otherUserData = 0;

        auto key() const { return std::pair(trigger, other); }
    };

    std::vector<Overlap> overlaps_;  // sorted by key()
};

}  // namespace engine::physics
