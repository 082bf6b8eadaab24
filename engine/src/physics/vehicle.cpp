// The car: Bullet's raycast vehicle on a chassis body of the world, plus the world's functions
// that create and find vehicles.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/physics.h"
#include "physics/bullet_convert.h"
#include "physics/world_core.h"

namespace engine {

using physics::BodyRecord;

namespace {

// Bullet's stock raycaster stops at the first object of any kind - the car's own chassis, a
// trigger - and would leave the wheel hanging; these rays see only solid ground.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(const physics::WorldCore& world, const btCollisionObject* chassis)
        : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        std::optional<physics::QueryHit> hit = world_.rayTest(
            physics::fromBt(from), physics::fromBt(to), {kAllLayers, false, chassis_});
        if (!hit) return nullptr;
        result.m_hitPointInWorld = physics::toBt(hit->point);
        result.m_hitNormalInWorld = physics::toBt(hit->normal);
        result.m_distFraction = hit->fraction;
        return hit->body->body.get();
    }

private:
    const physics::WorldCore& world_;
    const btCollisionObject* chassis_;
};

btRaycastVehicle::btVehicleTuning tuningOf(const VehicleDesc& desc) {
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = desc.suspensionStiffness;
    tuning.m_suspensionCompression = desc.suspensionCompressionDamping;
    tuning.m_suspensionDamping = desc.suspensionRelaxationDamping;
    tuning.m_frictionSlip = desc.frictionSlip;
    // Bullet's default cap (6000 N per wheel) cannot hold up a heavy car; allow several g.
    tuning.m_maxSuspensionForce = desc.mass * 9.81f * 4;
    return tuning;
}

}  // namespace

// Bullet's raycast vehicle, driven by PhysicsWorld::step just before each Bullet step. (As a
// Bullet action it would run after the step, and the chassis velocity read between steps would
// carry the next step's spring impulse: a parked car would seem to rise at g * dt.)
struct Vehicle::Rig {
    Rig(physics::WorldCore& world, BodyRecord& chassis, const VehicleDesc& desc)
        : world(world),
          chassis(chassis.handle),
          raycaster(world, chassis.body.get()),
          vehicle(tuningOf(desc), chassis.body.get(), &raycaster),
          drives(desc.wheels.size()) {
        vehicle.setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
        for (const WheelDesc& wheel : desc.wheels) {
            btWheelInfo& info = vehicle.addWheel(
                physics::toBt(wheel.connectionPoint), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                wheel.suspensionRestLength, wheel.radius, tuningOf(desc), wheel.steered);
            info.m_rollInfluence = desc.rollInfluence;
        }
    }

    void update(float dt) {
        const BodyRecord* record = world.find(chassis);
        // A parked (kinematic) or disabled car does not drive.
        if (!record || !record->enabled || record->motion != MotionType::Dynamic) return;
        for (int i = 0; i < vehicle.getNumWheels(); ++i) {
            // Bullet ignores the brake while the engine pushes, so the two are combined here:
            // the brake first eats into the motor torque, and what is left of it holds the
            // wheel. Bullet's brake is the largest rolling-friction impulse per step.
            float motor = drives[i].motor;
            float brake = drives[i].brake;
            float radius = vehicle.getWheelInfo(i).m_wheelsRadius;
            float drive = std::abs(motor) > brake ? motor - std::copysign(brake, motor) : 0.0f;
            float hold = std::max(brake - std::abs(motor), 0.0f);
            vehicle.applyEngineForce(drive / radius, i);
            vehicle.setBrake(hold / radius * dt, i);
        }
        vehicle.updateVehicle(dt);
    }

    struct Drive {
        float motor = 0;  // N m
        float brake = 0;  // N m
    };

    physics::WorldCore& world;
    BodyHandle chassis;
    WheelRaycaster raycaster;
    btRaycastVehicle vehicle;
    std::vector<Drive> drives;
};

Vehicle::Vehicle(physics::WorldCore& world, BodyHandle chassis, std::unique_ptr<Rig> rig)
    : world_(&world), chassis_(chassis), rig_(std::move(rig)) {}

Vehicle::~Vehicle() = default;

void Vehicle::update(float dt) { rig_->update(dt); }

int Vehicle::wheelCount() const { return rig_->vehicle.getNumWheels(); }

bool Vehicle::setMotorTorque(int wheel, float newtonMetres) {
    if (wheel < 0 || wheel >= wheelCount() || !physics::isFinite(newtonMetres)) return false;
    rig_->drives[wheel].motor = newtonMetres;
    return true;
}

bool Vehicle::setBrakeTorque(int wheel, float newtonMetres) {
    if (wheel < 0 || wheel >= wheelCount() || !physics::isFinite(newtonMetres) || newtonMetres < 0)
        return false;
    rig_->drives[wheel].brake = newtonMetres;
    return true;
}

bool Vehicle::setSteerAngle(int wheel, float degrees) {
    if (wheel < 0 || wheel >= wheelCount() || !physics::isFinite(degrees)) return false;
    rig_->vehicle.setSteeringValue(degrees * kDegToRad, wheel);
    return true;
}

std::optional<Pose> Vehicle::wheelPose(int wheel) const {
    if (wheel < 0 || wheel >= wheelCount()) return std::nullopt;
    rig_->vehicle.updateWheelTransform(wheel, false);
    return physics::fromBt(rig_->vehicle.getWheelInfo(wheel).m_worldTransform);
}

bool Vehicle::wheelTouchesGround(int wheel) const {
    if (wheel < 0 || wheel >= wheelCount()) return false;
    return rig_->vehicle.getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

Vec3 Vehicle::velocity() const {
    return physics::fromBt(world_->find(chassis_)->body->getLinearVelocity());
}

// --- Creation through the world ---

namespace {

bool validate(const VehicleDesc& desc, std::string& error) {
    using physics::isFinite;
    auto positive = [](float f) { return isFinite(f) && f > 0; };
    auto nonNegative = [](float f) { return isFinite(f) && f >= 0; };
    if (!positive(desc.mass)) {
        error = "mass must be positive";
        return false;
    }
    if (desc.wheels.empty()) {
        error = "a vehicle needs at least one wheel";
        return false;
    }
    if (!positive(desc.suspensionStiffness) || !nonNegative(desc.suspensionCompressionDamping) ||
        !nonNegative(desc.suspensionRelaxationDamping) || !nonNegative(desc.frictionSlip) ||
        !nonNegative(desc.rollInfluence)) {
        error = "suspension and tyre settings must be finite and not negative";
        return false;
    }
    for (size_t i = 0; i < desc.wheels.size(); ++i) {
        const WheelDesc& wheel = desc.wheels[i];
        if (!isFinite(wheel.connectionPoint) || !positive(wheel.radius) ||
            !positive(wheel.suspensionRestLength)) {
            error = "wheel " + std::to_string(i) +
                    ": needs a finite connection point and a positive radius and rest length";
            return false;
        }
    }
    return true;
}

}  // namespace

VehicleHandle PhysicsWorld::createVehicle(const VehicleDesc& desc, std::string* error) {
    std::string reason;
    BodyHandle chassis;
    if (validate(desc, reason)) {
        BodyDesc body;
        body.shape = desc.chassisShape;
        body.pose = desc.pose;
        body.motion = MotionType::Dynamic;
        body.mass = desc.mass;
        body.layer = desc.layer;
        body.userData = desc.userData;
        chassis = core_->createBody(body, physics::BodyOwner::Vehicle, reason);
    }
    if (!chassis) {
        if (error) *error = "vehicle refused: " + reason;
        return {};
    }
    BodyRecord& record = *core_->find(chassis);
    // A sleeping chassis would not answer its motor.
    record.keepAwake = true;
    record.body->forceActivationState(DISABLE_DEACTIVATION);
    auto rig = std::make_unique<Vehicle::Rig>(*core_, record, desc);
    return core_->vehicles.insert(
        std::unique_ptr<Vehicle>(new Vehicle(*core_, chassis, std::move(rig))));
}

bool PhysicsWorld::destroyVehicle(VehicleHandle vehicle) {
    std::unique_ptr<Vehicle> removed = core_->vehicles.remove(vehicle);
    if (!removed) return false;
    core_->destroyBody(removed->chassis());
    return true;
}

Vehicle* PhysicsWorld::vehicle(VehicleHandle vehicle) { return core_->vehicles.find(vehicle); }

const Vehicle* PhysicsWorld::vehicle(VehicleHandle vehicle) const {
    return core_->vehicles.find(vehicle);
}

}  // namespace engine
