// Behaviour of the raycast-wheel car: driving, braking, steering, parking and wheel poses.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics.h"

namespace engine {
namespace {

// Every step has this fixed length; run() turns seconds into a whole number of such steps.
constexpr float kDt = 0.02f;
constexpr float kWheelRadius = 0.35f;
// The values double as wheel indices, so they must keep the order in which carDesc() adds the
// wheels. drive() also relies on both rear wheels coming last.
enum Wheel { kFrontLeft, kFrontRight, kRearLeft, kRearRight };

VehicleDesc carDesc() {
    VehicleDesc desc;
    desc.chassisShape = BoxShape{{0.9f, 0.3f, 2.0f}};
    desc.mass = 1200;
    desc.pose.position = {0, 1.2f, 0};
    // Left is -x and front is +z. The last field is true for the two front wheels only, since
    // their z is 1.4.
    for (Vec3 at : {Vec3{-0.8f, -0.1f, 1.4f}, Vec3{0.8f, -0.1f, 1.4f}, Vec3{-0.8f, -0.1f, -1.4f},
                    Vec3{0.8f, -0.1f, -1.4f}})
        desc.wheels.push_back({at, kWheelRadius, 0.3f, at.z > 0});
    return desc;
}

class VehicleTest : public ::testing::Test {
protected:
    void SetUp() override {
        BodyDesc floor;
        floor.shape = BoxShape{{200, 0.5f, 200}};
        // With half its 1 m height below the centre, the floor's top lies at y = 0, so a resting
        // wheel's centre is at y = kWheelRadius.
        floor.pose.position = {0, -0.5f, 0};
        world.createBody(floor);
        std::string error;
        handle = world.createVehicle(carDesc(), &error);
        ASSERT_TRUE(handle) << error;
        car = world.vehicle(handle);
        run(1.0f);  // settle on the springs
    }
    void run(float seconds) {
        // Rounding keeps a quotient just under a whole number from losing a step: 1 s gives 50
        // steps and 0.1 s gives 5.
        for (int i = 0; i < std::lround(seconds / kDt); ++i) world.step(kDt);
    }
    // Drives the rear wheels only but brakes all four. Each call replaces both torques, so
    // drive(600, 0) also releases an earlier brake, and the values stay in force over the
    // following steps.
    void drive(float motor, float brake) {
        for (int w = 0; w < car->wheelCount(); ++w) {
            ASSERT_TRUE(car->setMotorTorque(w, w >= kRearLeft ? motor : 0));
            ASSERT_TRUE(car->setBrakeTorque(w, brake));
        }
    }
    Pose chassisPose() const { return *world.pose(car->chassis()); }

    PhysicsWorld world;
    VehicleHandle handle;
    Vehicle* car = nullptr;
};

TEST_F(VehicleTest, RestsOnItsWheels) {
    for (int w = 0; w < car->wheelCount(); ++w) EXPECT_TRUE(car->wheelTouchesGround(w));
    EXPECT_LT(car->velocity().length(), 0.05f);
    // Every wheel's centre sits one radius above the ground, under its connection point.
    for (int w = 0; w < car->wheelCount(); ++w) {
        SCOPED_TRACE(w);
        Pose wheel = *car->wheelPose(w);
        EXPECT_NEAR(wheel.position.y, kWheelRadius, 0.03f);
        // Connection points are relative to the chassis, but they can be compared with world x and
        // z here because the car starts at x = z = 0 and has not driven yet.
        EXPECT_NEAR(wheel.position.x, carDesc().wheels[w].connectionPoint.x, 0.01f);
        EXPECT_NEAR(wheel.position.z, carDesc().wheels[w].connectionPoint.z, 0.01f);
    }
}

TEST_F(VehicleTest, MotorTorqueDrivesForwardAndTheBrakeStops) {
    drive(600, 0);
    run(3);
    EXPECT_GT(car->velocity().z, 3);
    EXPECT_GT(chassisPose().position.z, 4);
    EXPECT_NEAR(chassisPose().position.x, 0, 0.1f);

    drive(-600, 0);  // reverse torque slows it
    run(0.5f);
    float slower = car->velocity().z;

    drive(0, 3000);
    run(3);
    EXPECT_LT(car->velocity().length(), 0.05f);
    EXPECT_LT(car->velocity().z, slower);
}

TEST_F(VehicleTest, BrakeHoldsTheCarAgainstAWeakerMotorAndParkingFreezesIt) {
    float z = chassisPose().position.z;
    drive(300, 1000);
    run(2);
    EXPECT_NEAR(chassisPose().position.z, z, 0.02f);

    // Read again because the braked car may have crept by up to 0.02, far more than the 1e-4
    // allowed while it is kinematic.
    z = chassisPose().position.z;
    // This torque is set before the freeze and stays set through it, so the car drives off after
    // the release without another drive() call.
    drive(3000, 0);
    ASSERT_TRUE(world.setKinematic(car->chassis(), true));
    run(2);
    EXPECT_NEAR(chassisPose().position.z, z, 1e-4f);
    ASSERT_TRUE(world.setKinematic(car->chassis(), false));
    run(1);
    EXPECT_GT(chassisPose().position.z, z + 0.5f);
}

TEST_F(VehicleTest, PositiveSteeringTurnsTowardsPlusX) {
    for (Wheel w : {kFrontLeft, kFrontRight}) ASSERT_TRUE(car->setSteerAngle(w, 20));
    Quat steered = car->wheelPose(kFrontLeft)->rotation;
    Vec3 forward = steered * Vec3::forward();
    // atan2(x, z) measures the angle from +z towards +x, so a positive result means the wheel
    // points to +x. The pose shows the new angle without a step in between.
    EXPECT_NEAR(std::atan2(forward.x, forward.z) * kRadToDeg, 20, 1);
    drive(600, 0);
    run(3);
    EXPECT_GT(chassisPose().position.x, 1);
    EXPECT_GT(car->velocity().x, 0.5f);
}

TEST_F(VehicleTest, BadInputIsRefused) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(car->setMotorTorque(4, 100));
    EXPECT_FALSE(car->setMotorTorque(-1, 100));
    EXPECT_FALSE(car->setMotorTorque(0, kNaN));
    EXPECT_FALSE(car->setBrakeTorque(0, -5));
    EXPECT_FALSE(car->setSteerAngle(0, kNaN));
    EXPECT_FALSE(car->wheelPose(9));
    // The chassis belongs to the vehicle and goes only with it, as the end of this test checks.
    EXPECT_FALSE(world.destroyBody(car->chassis()));

    // Each bad description differs from the valid car in one field, so the refusal can only come
    // from that field.
    auto with = [](auto change) {
        VehicleDesc desc = carDesc();
        change(desc);
        return desc;
    };
    const VehicleDesc bad[] = {
        with([](VehicleDesc& d) { d.wheels.clear(); }),
        with([](VehicleDesc& d) { d.wheels[2].radius = 0; }),
        with([](VehicleDesc& d) { d.wheels[1].connectionPoint.y = kNaN; }),
        with([](VehicleDesc& d) { d.mass = -1; }),
        with([](VehicleDesc& d) {
            d.chassisShape = BoxShape{{1, -1, 1}};
        }),
        with([](VehicleDesc& d) { d.pose.position.z = kNaN; }),
    };
    for (const VehicleDesc& desc : bad) {
        std::string error;
        EXPECT_FALSE(world.createVehicle(desc, &error));
        EXPECT_FALSE(error.empty());
    }

    BodyHandle chassis = car->chassis();
    ASSERT_TRUE(world.destroyVehicle(handle));
    EXPECT_FALSE(world.vehicle(handle));
    EXPECT_FALSE(world.isValid(chassis));
    run(0.1f);  // the world steps on without the car's action
}

}  // namespace
}  // namespace engine
