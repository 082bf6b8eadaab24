// The car's speed and its moving parts: the speed from the body's velocity, the steering wheel
// turning after the steering input, the speedometer needle, and the engine sound's pitch rising
// with the speed.
//
// Lives on the car body next to RearWheelDrive, whose `speed` it keeps up to date every frame.
#pragma once

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/physics_components.h"
#include "engine/type_registry.h"

namespace game {

class RearWheelDrive;

class SimpleCarController : public engine::Behaviour {
public:
    // How far the steering wheel turns at most, degrees, and how fast, degrees per second.
    static constexpr float kSteeringLimit = 120;
    static constexpr float kSteeringRate = 200;

    engine::ObjectRef steeringWheel;
    float speed = 0;  // km/h; follows the body only while the player drives
    engine::Ref<engine::Rigidbody> rb;
    engine::ObjectRef speedMeters;  // the speedometer needle
    engine::Ref<RearWheelDrive> drive;
    engine::Ref<engine::AudioSource> engineSource;  // the running engine's sound
    float _zRot = 0;                                // the steering wheel's angle, degrees

    static void describe(engine::TypeBuilder<SimpleCarController>& t);

protected:
    void Update() override;
    void FixedUpdate() override;
};

}  // namespace game
