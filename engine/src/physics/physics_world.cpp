// PhysicsWorld: bodies, stepping and the public queries. Characters and vehicles are created in
// character_controller.cpp and vehicle.cpp.
#include "engine/physics.h"
#include "physics/bullet_convert.h"
#include "physics/world_core.h"

namespace engine {

using physics::BodyOwner;
using physics::BodyRecord;

PhysicsWorld::PhysicsWorld() : core_(std::make_unique<physics::WorldCore>()) {}
// Defined here because deleting core_ needs the complete WorldCore type.
PhysicsWorld::~PhysicsWorld() = default;

bool PhysicsWorld::setGravity(Vec3 gravity) {
    // A NaN or infinite value would spread to the velocity of the bodies and from there to their
    // poses.
    if (!physics::isFinite(gravity)) return false;
    // Bullet hands the new gravity to every moving body that has not switched it off.
    core_->world.setGravity(physics::toBt(gravity));
    return true;
}

Vec3 PhysicsWorld::gravity() const { return physics::fromBt(core_->world.getGravity()); }

// Refuses a zero, negative or non-finite length before touching anything, so the events of the
// previous step are still there after a refusal.
bool PhysicsWorld::step(float fixedDt) {
    if (!physics::isFinite(fixedDt) || fixedDt <= 0) return false;
    core_->triggerEvents.clear();
    // Vehicles are updated before the bodies advance, so their inputs must be set before step is
    // called.
    core_->vehicles.forEach([&](Vehicle& vehicle) { vehicle.update(fixedDt); });
    // maxSubSteps 0 makes Bullet take exactly one step of the given length, with no
    // accumulator and no interpolated poses.
    core_->world.stepSimulation(fixedDt, 0);
    // Runs after the simulation, when the dispatcher holds the contacts of this step.
    core_->triggers.update(core_->dispatcher, core_->triggerEvents);
    return true;
}

// The list covers the latest accepted step only. The reference sees it cleared by the next one, so
// a caller that needs the events longer takes a copy.
const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const {
    return core_->triggerEvents;
}

BodyHandle PhysicsWorld::createBody(const BodyDesc& desc, std::string* error) {
    std::string reason;
    BodyHandle handle = core_->createBody(desc, BodyOwner::None, reason);
    // `error` may be null and is written only on failure.
    if (!handle && error) *error = "physics body refused: " + reason;
    return handle;
}

bool PhysicsWorld::destroyBody(BodyHandle body) {
    BodyRecord* record = core_->find(body);
    // A body owned by a character or vehicle is refused, because its owner would be left with a
    // body that is gone. Such bodies go through destroyCharacter or destroyVehicle.
    if (!record || record->owner != BodyOwner::None) return false;
    core_->destroyBody(body);
    return true;
}

bool PhysicsWorld::isValid(BodyHandle body) const { return core_->find(body) != nullptr; }

bool PhysicsWorld::setEnabled(BodyHandle body, bool enabled) {
    BodyRecord* record = core_->find(body);
    if (!record) return false;
    core_->setEnabled(*record, enabled);
    return true;
}

// An empty result means there is no such body. Testing the optional alone is not enough, since one
// that holds false still tests as true.
std::optional<bool> PhysicsWorld::isEnabled(BodyHandle body) const {
    const BodyRecord* record = core_->find(body);
    return record ? std::optional(record->enabled) : std::nullopt;
}

bool PhysicsWorld::setKinematic(BodyHandle body, bool kinematic) {
    BodyRecord* record = core_->find(body);
    // A character's capsule is always kinematic, and a static body has no mass to move with.
    if (!record || record->motion == MotionType::Static || record->owner == BodyOwner::Character)
        return false;
    // Kinematic and dynamic are the only two states this switches between; a body created static
    // stays so.
    core_->setMotion(*record, kinematic ? MotionType::Kinematic : MotionType::Dynamic);
    return true;
}

std::optional<MotionType> PhysicsWorld::motionType(BodyHandle body) const {
    const BodyRecord* record = core_->find(body);
    return record ? std::optional(record->motion) : std::nullopt;
}

bool PhysicsWorld::setGravityEnabled(BodyHandle body, bool enabled) {
    BodyRecord* record = core_->find(body);
    if (!record) return false;
    core_->setGravityEnabled(*record, enabled);
    return true;
}

bool PhysicsWorld::setPose(BodyHandle body, const Pose& pose) {
    BodyRecord* record = core_->find(body);
    if (!record || !physics::isUsable(pose)) return false;
    // The rotation is brought back to unit length first, since Bullet builds its transform from it
    // and expects a pure rotation.
    core_->teleport(*record, physics::toBt(physics::normalizedPose(pose)));
    return true;
}

std::optional<Pose> PhysicsWorld::pose(BodyHandle body) const {
    const BodyRecord* record = core_->find(body);
    if (!record) return std::nullopt;
    // The simulated transform itself, which matches the end of the last step because step does not
    // interpolate.
    return physics::fromBt(record->body->getWorldTransform());
}

bool PhysicsWorld::setLinearVelocity(BodyHandle body, Vec3 velocity) {
    BodyRecord* record = core_->find(body);
    // Static and kinematic bodies are refused, not silently accepted, so the return value tells
    // whether the velocity was set.
    if (!record || record->motion != MotionType::Dynamic || !physics::isFinite(velocity))
        return false;
    record->body->setLinearVelocity(physics::toBt(velocity));
    // Bullet puts resting bodies to sleep, and setting a velocity does not wake them. Without this
    // call a sleeping body would stay where it is.
    record->body->activate(true);
    return true;
}

// Answers for any kind of body; only an unknown handle gives an empty result.
std::optional<Vec3> PhysicsWorld::linearVelocity(BodyHandle body) const {
    const BodyRecord* record = core_->find(body);
    if (!record) return std::nullopt;
    return physics::fromBt(record->body->getLinearVelocity());
}

bool PhysicsWorld::applyImpulse(BodyHandle body, Vec3 impulse, Vec3 worldPoint) {
    BodyRecord* record = core_->find(body);
    if (!record || record->motion != MotionType::Dynamic || !physics::isFinite(impulse) ||
        !physics::isFinite(worldPoint))
        return false;
    btRigidBody& rigid = *record->body;
    // Bullet wants the point relative to the centre of mass: world point (5, 1, 0) with the centre
    // at (4, 1, 0) becomes (1, 0, 0). At the centre itself the impulse causes no spin.
    rigid.applyImpulse(physics::toBt(impulse),
                       physics::toBt(worldPoint) - rigid.getCenterOfMassPosition());
    // As with setLinearVelocity, a sleeping body has to be woken to react.
    rigid.activate(true);
    return true;
}

std::optional<uint64_t> PhysicsWorld::userData(BodyHandle body) const {
    const BodyRecord* record = core_->find(body);
    return record ? std::optional(record->userData) : std::nullopt;
}

namespace {

// The squared length limit of 1e-12 stands for a length of one millionth. Anything shorter gives
// no reliable direction to normalize.
bool isCastUsable(Vec3 origin, Vec3 direction, float maxDistance) {
    return physics::isFinite(origin) && physics::isFinite(direction) &&
           direction.lengthSquared() > 1e-12f && physics::isFinite(maxDistance) && maxDistance > 0;
}

std::optional<RayHit> toRayHit(const std::optional<physics::QueryHit>& hit, float maxDistance) {
    if (!hit) return std::nullopt;
    // The fraction runs from 0 at the origin to 1 at the end point, which lies exactly maxDistance
    // away: 0.25 of 40 is a distance of 10.
    return RayHit{hit->body->handle, hit->body->userData, hit->point, hit->normal,
                  hit->fraction * maxDistance};
}

physics::QueryFilter makeFilter(const physics::WorldCore& core, uint32_t layerMask,
                                const QueryOptions& options) {
    // An ignore handle that names no body leaves the filter with null, and nothing is ignored.
    const BodyRecord* ignored = core.find(options.ignore);
    return {layerMask, options.hitTriggers, ignored ? ignored->body.get() : nullptr};
}

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                            uint32_t layerMask, const QueryOptions& options) const {
    if (!isCastUsable(origin, direction, maxDistance)) return std::nullopt;
    // Only the direction counts, not its length: (0, 0, 5) with maxDistance 10 ends 10 units away,
    // not 50.
    Vec3 end = origin + direction.normalized() * maxDistance;
    return toRayHit(core_->rayTest(origin, end, makeFilter(*core_, layerMask, options)),
                    maxDistance);
}

// Sweeps a ball along the segment. The distance in the result is how far its centre travelled,
// which is generally not the distance from the origin to the touched point.
std::optional<RayHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction,
                                               float maxDistance, uint32_t layerMask,
                                               const QueryOptions& options) const {
    if (!isCastUsable(origin, direction, maxDistance) || !physics::isFinite(radius) || radius <= 0)
        return std::nullopt;
    // The shape lives on the stack and is needed only for the length of the sweep; no body is
    // created for it.
    btSphereShape sphere(radius);
    Vec3 end = origin + direction.normalized() * maxDistance;
    return toRayHit(core_->sweepTest(sphere, origin, end, makeFilter(*core_, layerMask, options)),
                    maxDistance);
}

}  // namespace engine
