// A car on raycast wheels: a dynamic chassis body held up by one suspension ray per wheel.
//
// Created and owned by PhysicsWorld (createVehicle). The chassis is an ordinary body of the
// world (chassis()): read its pose, switch it kinematic to park the car, and so on. Torques and
// steering stay in force until changed. The chassis's local +Z is the car's forward direction.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics_types.h"

namespace engine {

namespace physics {
class WorldCore;
}

struct WheelDesc {
    Vec3 connectionPoint;  // chassis-local top of the suspension, metres
    float radius = 0.35f;
    float suspensionRestLength = 0.3f;
    bool steered = false;  // takes the steering angle (the front wheels)
};

struct VehicleDesc {
    ShapeDesc chassisShape = BoxShape{{0.9f, 0.5f, 2.0f}};
    float mass = 1200.0f;  // kilograms
    Pose pose;
    uint32_t layer = 0;
    uint64_t userData = 0;
    std::vector<WheelDesc> wheels;

    // Suspension springs and dampers per unit chassis mass (1/s^2 and 1/s).
    float suspensionStiffness = 20.0f;
    float suspensionCompressionDamping = 2.3f;
    float suspensionRelaxationDamping = 4.4f;
    // Tyre grip: the ratio of sideways/forward force to load before the wheel slides.
    float frictionSlip = 10.0f;
    // How much sideways tyre forces roll the chassis, 0 (none) to 1 (fully).
    float rollInfluence = 0.1f;
};

class Vehicle {
public:
    ~Vehicle();
    Vehicle(const Vehicle&) = delete;
    Vehicle& operator=(const Vehicle&) = delete;

    int wheelCount() const;

    // Per wheel, in newton-metres. Motor torque drives the wheel (positive drives forward);
    // brake torque (>= 0) resists its rolling either way and holds the car against the motor.
    // Return false for an unknown wheel or a non-finite value.
    bool setMotorTorque(int wheel, float newtonMetres);
    bool setBrakeTorque(int wheel, float newtonMetres);
    // Degrees, positive turns the wheel's front towards +X (to the right).
    bool setSteerAngle(int wheel, float degrees);

    // World pose of the wheel's centre, including steering and rolling.
    std::optional<Pose> wheelPose(int wheel) const;
    bool wheelTouchesGround(int wheel) const;

    BodyHandle chassis() const { return chassis_; }
    // World linear velocity of the chassis, m/s.
    Vec3 velocity() const;

private:
    friend class PhysicsWorld;
    struct Rig;

    Vehicle(physics::WorldCore& world, BodyHandle chassis, std::unique_ptr<Rig> rig);
    // Turns the wheels' torques and steering into forces for the coming step of `dt` seconds.
    void update(float dt);

    physics::WorldCore* world_;
    BodyHandle chassis_;
    std::unique_ptr<Rig> rig_;
};

}  // namespace engine
