// The sway of something held in view (the walking player's hand): turning the view pushes it
// a little the other way, and it eases back to its rest pose when the turning stops.
//
// Reads the look axes "MX" and "MY"; the rest pose is the local pose when the scene starts.
#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/type_registry.h"

namespace game {

class Sway : public engine::Behaviour {
public:
    float amount = 0.055f;    // units of offset per unit of look axis
    float maxAmount = 0.09f;  // the offset's limit on each axis, units
    float smooth = 3;         // the fraction of the way covered per second

    static void describe(engine::TypeBuilder<Sway>& t);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vec3 restPosition_;
    engine::Vec3 restEulerAngles_;
};

}  // namespace game
