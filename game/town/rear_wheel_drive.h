// The car's drive train and dashboard: engine torque through the rear wheels by the "gas" axis,
// steering of the front wheels by "carHorizontal", the brakes and the handbrake, fuel burnt
// while the engine runs, and the fuel needle, fuel light and handbrake light.
//
// Lives on the car body with its Rigidbody; the WheelColliders are on children (in front of the
// body's centre: steered; behind it: driven). EnterCarScript (on the door) sets `launch` while
// the player sits inside, and `carStart` and `ignition` while the engine runs; the gasoline
// stand refills `fuel` and `fuelCount`; SimpleCarController copies the speed into `speed`.
//
// Units: torques in newton-metres per wheel, angles in degrees, speed in km/h, fuel in percent
// of a full tank.
#pragma once

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/physics_components.h"
#include "engine/type_registry.h"

namespace engine {
class Image;
}

namespace game {

class EnterCarScript;

class RearWheelDrive : public engine::Behaviour {
public:
    // Brake torque of the brake button and of the handbrake, per wheel.
    static constexpr float kBrakeTorque = 1000;
    // Below this speed the engine pulls with maxTorque + 3000, below kTopBandFrom with
    // maxTorque + 500, from there on with maxTorque alone.
    static constexpr float kMiddleBandFrom = 9;
    static constexpr float kTopBandFrom = 23;
    // Above this speed the fuel burns at the fast rate.
    static constexpr float kFastBurnAbove = 10;
    // Seconds after the scene starts at which the parked car is frozen.
    static constexpr float kParkDelay = 1.5f;
    // A car left slower than this with the handbrake on is frozen; faster, it rolls on.
    static constexpr float kParkBelow = 10;

    std::vector<engine::Ref<engine::WheelCollider>> wheels;  // found among the children
    float maxAngle = 30;                                     // steering angle at full input
    float maxTorque = 300;                                   // base motor torque
    engine::Template wheelShape;  // the visible wheel, copied under each wheel at start
    bool launch = false;          // the player sits in the car
    bool carStart = false;        // the engine runs
    float fuel = 100;             // fuel left, 0 to 100
    float speed = 0;              // km/h, copied from SimpleCarController every frame
    engine::ObjectRef fuelGauge;  // the fuel needle
    engine::Ref<EnterCarScript> enterCarScript;  // found at start when not set
    bool handbrake = false;                      // set at start
    bool useHandbrake = true;  // the handbrake button may be used (false for 1 s after a use)
    engine::Ref<engine::Image> fuelImage;         // the fuel warning light
    std::string normalFuel, yellowFuel, redFuel;  // its three pictures (image asset names)
    engine::ObjectRef handbrakeOn, handbrakeOff;  // the handbrake light's two states
    engine::Ref<engine::Rigidbody> rb;            // the car body
    float fuelCount = 100;  // what the fuel needle shows; falls faster than `fuel`
    float zRot = -100;      // the fuel needle's angle
    float angle = 0;        // steering angle of this frame
    float torque = 0;       // motor torque of this frame
    bool ignition = false;  // the ignition is on (with carStart; cleared when the engine stops)

    static void describe(engine::TypeBuilder<RearWheelDrive>& t);

    // The body becomes movable (the player gets in).
    void RBKINEMATICFALSE();
    // The body is frozen, but only when slower than 10 km/h with the handbrake on; otherwise
    // the car keeps rolling.
    void RBKINEMATICTRUE();
    // The handbrake button may be used again.
    void UseHandbrake();

protected:
    void Start() override;
    void Update() override;

private:
    void setBrakes(float newtonMetres);
    void setNeedle();
    void showHandbrake(bool on);
    void followWheels();

    std::vector<engine::ObjectRef> wheelCopies_;  // the visible wheels, by wheel
};

}  // namespace game
