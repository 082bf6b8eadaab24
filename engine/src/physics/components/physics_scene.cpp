// PhysicsScene: building the components' bodies, the fixed step and the scene-level queries.
#include "engine/physics_scene.h"

#include <algorithm>

#include "engine/engine.h"
#include "physics/components/collider_shape.h"

namespace engine {

namespace {

// A body's userData is its collider's component handle, so that hits and trigger events name
// the collider even after the world has reused the body's slot.
uint64_t userDataOf(const Collider& collider) {
    detail::ComponentId id = collider.id();
    // The generation fills the upper half and the index the lower: generation 2 with index 5 gives
    // 0x0000000200000005. colliderOf takes it apart the same way.
    return (static_cast<uint64_t>(id.generation) << 32) | id.index;
}

bool samePose(const Pose& a, const Pose& b) {
    return a.position == b.position && a.rotation == b.rotation;
}

Pose objectPose(const Transform& t) { return {t.position(), t.rotation()}; }

}  // namespace

PhysicsScene::PhysicsScene(Engine& engine)
    : engine_(engine), world_(std::make_unique<PhysicsWorld>()) {
    // Both callbacks hold `this`, so the scene must stay at its address for as long as the engine
    // can call them.
    engine.addFixedSystem([this](float dt) { step(dt); });
    engine.addSceneUnloadHook([this](int) { reset(); });
}

PhysicsScene::~PhysicsScene() = default;

// Null when the id no longer leads to a Collider, so callers check the result before using it.
Collider* PhysicsScene::colliderOf(uint64_t userData) {
    detail::ComponentId id{static_cast<uint32_t>(userData & 0xFFFFFFFFu),
                           static_cast<uint32_t>(userData >> 32)};
    return dynamic_cast<Collider*>(detail::resolveComponent(id));
}

// --- Registration ---

void PhysicsScene::add(Collider& collider) {
    // The flag keeps a collider from entering the list twice, which would step it twice.
    if (!collider.state_.registered) colliders_.push_back(&collider);
    collider.state_.registered = true;
    invalidate(&collider);
}

void PhysicsScene::remove(Collider& collider) {
    // The body goes now and not at the next build, because buildPending visits only colliders
    // still in the list.
    release(collider);
    collider.state_.registered = false;
    std::erase(colliders_, Ref<Collider>(&collider));
}

// Only marks the collider. The old body stays until buildPending runs, so several changes in a row
// cost one rebuild. Null is accepted because callers pass on the result of a component lookup.
void PhysicsScene::invalidate(Collider* collider) {
    if (!collider) return;
    collider->state_.stale = true;
    anyStale_ = true;
}

void PhysicsScene::reset() {
    // The old world's handles become meaningless at once; every collider still registered
    // (those kept across the load) is built again in the new world.
    world_ = std::make_unique<PhysicsWorld>();
    // States stamped with the earlier number stop being current, so release will not use their old
    // handles on the new world, where they could name other bodies.
    ++worldId_;
    anyStale_ = true;
}

// Handles in a collider's state mean something only in the world that issued them, so this is
// checked before they are used.
bool PhysicsScene::isCurrent(const Collider& collider) const {
    return collider.state_.world == worldId_;
}

// --- Building bodies ---

void PhysicsScene::buildPending() {
    if (!anyStale_) return;
    // Cleared before the loop, so that an invalidate made during a build is kept for the next call
    // instead of being wiped at the end.
    anyStale_ = false;
    // A copy, so that the loop does not depend on colliders_ staying unchanged while bodies are
    // built.
    const std::vector<Ref<Collider>> colliders = colliders_;
    for (const Ref<Collider>& ref : colliders)
        if (Collider* c = ref.get(); c && (c->state_.stale || !isCurrent(*c))) build(*c);
}

void PhysicsScene::release(Collider& collider) {
    Collider::BodyState& s = collider.state_;
    // Bodies of an earlier world went away with it, and only the state needs clearing.
    if (isCurrent(collider)) {
        if (s.character)
            world_->destroyCharacter(s.character);
        else if (s.vehicle)
            world_->destroyVehicle(s.vehicle);
        else
            world_->destroyBody(s.body);
    }
    // Whether the collider is in colliders_ has nothing to do with its body, so this flag survives
    // the wipe. Without it, a later add would list the collider again.
    const bool registered = s.registered;
    s = {};
    s.registered = registered;
}

// Replaces whatever body the collider had. The new one gets a new handle, so handles should be
// fetched again through bodyOf and not stored.
void PhysicsScene::build(Collider& collider) {
    release(collider);
    Collider::BodyState& s = collider.state_;
    // Stamped and unmarked before the attempt, so a collider that fails is reported once and not
    // tried again until it is invalidated or the world is replaced.
    s.world = worldId_;
    s.stale = false;
    // The body is placed from this pose, and followTransform later compares the transform with it.
    s.objectPose = objectPose(collider.transform());
    s.layer = collider.gameObject().layer();
    std::string error;
    if (auto* walker = dynamic_cast<CharacterCollider*>(&collider))
        buildCharacter(*walker, error);
    else
        buildBody(collider, error);
    // Each path fills in s.body only on success, so an empty handle is the sign of failure for
    // plain bodies, characters and vehicles alike.
    if (!s.body)
        engine_.log().error(collider.gameObject().path() + ": " + collider.type().name +
                            " has no physics body: " + error);
}

void PhysicsScene::buildCharacter(CharacterCollider& walker, std::string& error) {
    Collider::BodyState& s = walker.state_;
    CharacterDesc desc;
    desc.radius = walker.radius;
    desc.height = walker.height;
    desc.stepOffset = walker.stepOffset;
    desc.slopeLimit = walker.slopeLimit;
    // The centre is used without the object's scale, as CharacterCollider::move does when it works
    // back from the capsule to the object. The two must stay in agreement.
    desc.position = s.objectPose.position + s.objectPose.rotation * walker.center;
    desc.layer = static_cast<uint32_t>(s.layer);
    desc.userData = userDataOf(walker);
    s.offset = walker.center;
    s.character = world_->createCharacter(desc, &error);
    // The capsule's own body is recorded too, so that bodyOf, followTransform and the `ignore`
    // option work for characters as for other colliders.
    if (CharacterController* capsule = world_->character(s.character)) s.body = capsule->body();
}

void PhysicsScene::buildBody(Collider& collider, std::string& error) {
    Collider::BodyState& s = collider.state_;
    Rigidbody* rigidbody = collider.attachedRigidbody();
    // A disabled Rigidbody counts as none, which makes the body static.
    if (rigidbody && !rigidbody->enabled()) rigidbody = nullptr;
    // A second moving body on the object would write its own pose to the same transform after each
    // step.
    if (rigidbody && collider.gameObject().getComponent<Collider>() != &collider) {
        error = "a Rigidbody moves only the first Collider of its object";
        return;
    }
    physics::ColliderShape shape;
    if (!physics::colliderShape(collider, shape, error)) return;

    s.offset = shape.offset;
    // These copies record what the body was built with. applyRigidbodyChanges compares the
    // Rigidbody's fields with them to find changes.
    s.moving = rigidbody != nullptr;
    s.trigger = collider.isTrigger;
    if (rigidbody) {
        s.kinematic = rigidbody->isKinematic;
        s.gravity = rigidbody->useGravity;
        s.mass = rigidbody->mass;
    }
    BodyDesc desc;
    desc.shape = std::move(shape.shape);
    // The body's origin is the object's position plus the turned offset: an unturned object at (3,
    // 0, 0) with offset (0, 0.9, 0) has its body at (3, 0.9, 0). writeBackDynamic undoes this.
    desc.pose = {s.objectPose.position + s.objectPose.rotation * s.offset, s.objectPose.rotation};
    desc.motion = !s.moving     ? MotionType::Static
                  : s.kinematic ? MotionType::Kinematic
                                : MotionType::Dynamic;
    if (s.moving) desc.mass = s.mass;
    desc.layer = static_cast<uint32_t>(s.layer);
    desc.trigger = s.trigger;
    desc.gravity = s.gravity;
    desc.friction = collider.friction;
    desc.userData = userDataOf(collider);

    std::vector<WheelCollider*> wheels;
    // A static collider never becomes a vehicle, even with wheels below it.
    if (s.moving) wheels = enabledWheels(collider);
    if (wheels.empty())
        s.body = world_->createBody(desc, &error);
    else
        buildVehicle(collider, desc, wheels, error);
}

void PhysicsScene::buildVehicle(Collider& chassis, const BodyDesc& body,
                                const std::vector<WheelCollider*>& wheels, std::string& error) {
    Collider::BodyState& s = chassis.state_;
    VehicleDesc desc;
    desc.chassisShape = body.shape;
    desc.mass = body.mass;
    desc.pose = body.pose;
    desc.layer = body.layer;
    desc.userData = body.userData;
    const Quat toChassis = body.pose.rotation.conjugate();
    for (const WheelCollider* wheel : wheels) {
        // Measured in the chassis frame, so the heading does not matter. For a car turned half
        // round, a wheel 1.4 behind the body in world z still gets mount.z = 1.4 and counts as
        // front.
        Vec3 mount = toChassis * (wheel->transform().position() - body.pose.position);
        // Wheels ahead of the chassis centre are the front (steered) ones.
        desc.wheels.push_back({mount, wheel->radius, wheel->suspensionDistance, mount.z > 0});
    }
    s.vehicle = world_->createVehicle(desc, &error);
    Vehicle* vehicle = world_->vehicle(s.vehicle);
    // s.body is still empty here, so build logs the reason.
    if (!vehicle) return;
    s.body = vehicle->chassis();
    // Wheels were added to the description in this same order, so the position in the list is the
    // number the vehicle knows them by.
    for (size_t i = 0; i < wheels.size(); ++i) wheels[i]->index_ = static_cast<int>(i);
    // VehicleDesc is given neither setting here, so both are applied once the chassis exists.
    world_->setKinematic(s.body, s.kinematic);
    world_->setGravityEnabled(s.body, s.gravity);
}

std::vector<WheelCollider*> PhysicsScene::enabledWheels(const Collider& chassis) {
    std::vector<WheelCollider*> wheels;
    for (WheelCollider* wheel : chassis.gameObject().getComponentsInChildren<WheelCollider>()) {
        // Disabled wheels keep -1, which makes driveWheels pass over them.
        wheel->index_ = -1;  // until this vehicle numbers it
        if (wheel->enabled()) wheels.push_back(wheel);
    }
    return wheels;
}

// The way to get a handle that is right at this moment: pending builds run first, then changes to
// the Rigidbody or layer, which may rebuild again. The state is therefore read last. An
// unregistered collider has no body.
BodyHandle PhysicsScene::bodyOf(Collider& collider) {
    if (!collider.state_.registered) return {};
    buildPending();
    applyRigidbodyChanges(collider);
    return isCurrent(collider) ? collider.state_.body : BodyHandle{};
}

CharacterController* PhysicsScene::characterOf(CharacterCollider& walker) {
    // Called for its effect of bringing the state up to date; the handle it returns is not needed.
    bodyOf(walker);
    return isCurrent(walker) ? world_->character(walker.state_.character) : nullptr;
}

Vehicle* PhysicsScene::vehicleOf(Collider& chassis) {
    bodyOf(chassis);
    return isCurrent(chassis) ? world_->vehicle(chassis.state_.vehicle) : nullptr;
}

// --- Keeping bodies and objects in step ---

void PhysicsScene::applyRigidbodyChanges(Collider& collider) {
    Collider::BodyState& s = collider.state_;
    if (!isCurrent(collider) || !s.body) return;
    // A body built as static has no Rigidbody settings to compare. The switch between static and
    // moving comes through Rigidbody's OnEnable and OnDisable.
    Rigidbody* rigidbody = s.moving ? collider.attachedRigidbody() : nullptr;
    // A new layer or mass takes a whole new body, while the kinematic and gravity switches below
    // are changed on the existing one.
    if (collider.gameObject().layer() != s.layer || (rigidbody && rigidbody->mass != s.mass)) {
        build(collider);
        return;
    }
    if (!rigidbody) return;
    if (rigidbody->isKinematic != s.kinematic) {
        s.kinematic = rigidbody->isKinematic;
        world_->setKinematic(s.body, s.kinematic);
    }
    if (rigidbody->useGravity != s.gravity) {
        s.gravity = rigidbody->useGravity;
        world_->setGravityEnabled(s.body, s.gravity);
    }
}

// Moves the body when something other than physics has moved the object since its pose was last
// noted. The offset is the one from the last build, so a changed `center` has no effect here.
void PhysicsScene::followTransform(Collider& collider) {
    Collider::BodyState& s = collider.state_;
    if (!isCurrent(collider) || !s.body) return;
    const Pose now = objectPose(collider.transform());
    if (samePose(now, s.objectPose)) return;
    s.objectPose = now;
    if (s.character) {
        // The capsule stays upright whichever way the character faces.
        world_->setPose(s.body, {now.position + now.rotation * s.offset, Quat::identity()});
    } else {
        world_->setPose(s.body, {now.position + now.rotation * s.offset, now.rotation});
    }
}

// Must follow each transform write that comes from physics. Otherwise followTransform would take
// the result for an outside move and teleport the body.
void PhysicsScene::noteObjectPose(Collider& collider) {
    collider.state_.objectPose = objectPose(collider.transform());
}

void PhysicsScene::driveWheels(Collider& chassis) {
    Vehicle* vehicle = isCurrent(chassis) ? world_->vehicle(chassis.state_.vehicle) : nullptr;
    if (!vehicle) return;
    for (WheelCollider* wheel : chassis.gameObject().getComponentsInChildren<WheelCollider>()) {
        if (wheel->index_ < 0) continue;
        vehicle->setMotorTorque(wheel->index_, wheel->motorTorque);
        // A negative brake torque counts as no brake: -5 becomes 0.
        vehicle->setBrakeTorque(wheel->index_, std::max(0.0f, wheel->brakeTorque));
        vehicle->setSteerAngle(wheel->index_, wheel->steerAngle);
    }
}

void PhysicsScene::writeBackDynamic(Collider& collider) {
    const Collider::BodyState& s = collider.state_;
    // Only dynamic bodies lead their objects. Static and kinematic ones follow the transform
    // instead.
    if (!isCurrent(collider) || !s.body || !s.moving || s.kinematic) return;
    std::optional<Pose> pose = world_->pose(s.body);
    if (!pose) return;
    Transform& t = collider.transform();
    t.setRotation(pose->rotation);
    // The reverse of the placement in buildBody: a body at (3, 5.9, 0) with no rotation and offset
    // (0, 0.9, 0) puts the object at (3, 5, 0).
    t.setPosition(pose->position - pose->rotation * s.offset);
    noteObjectPose(collider);
}

// One fixed step: components are pushed into the world, the world advances, and results are
// written back. Trigger hooks run last, so they see the new transforms and may change colliders_
// without disturbing the loops.
void PhysicsScene::step(float dt) {
    buildPending();
    // Drops references to destroyed colliders, which lets the loops below dereference without a
    // check.
    std::erase_if(colliders_, [](const Ref<Collider>& c) { return !c; });
    for (const Ref<Collider>& ref : colliders_) {
        // Runs first because it may rebuild the body, and the wheel inputs must reach the vehicle
        // that is about to be stepped.
        applyRigidbodyChanges(*ref);
        followTransform(*ref);
        driveWheels(*ref);
    }
    world_->step(dt);
    for (const Ref<Collider>& ref : colliders_) writeBackDynamic(*ref);
    deliverTriggerEvents();
}

// --- Trigger events ---

namespace {

// Calls the hook on every enabled component of `object`, re-checking before each call that
// the other collider still exists (a hook may have destroyed it).
void notify(GameObject& object, const Ref<Collider>& other, bool enter) {
    // References are gathered beforehand because a hook may add or remove components on this very
    // object.
    std::vector<Ref<Behaviour>> components;
    for (const auto& c : object.components()) components.emplace_back(c.get());
    for (const Ref<Behaviour>& ref : components) {
        Behaviour* component = ref.get();
        Collider* argument = other.get();
        // Tested at the moment of the call, so a component disabled by an earlier hook is skipped.
        if (!component || !argument || !component->isActiveAndEnabled()) continue;
        if (enter)
            component->OnTriggerEnter(*argument);
        else
            component->OnTriggerExit(*argument);
    }
}

}  // namespace

void PhysicsScene::deliverTriggerEvents() {
    // A copy: the hooks may create and destroy bodies, or even load another scene.
    const std::vector<TriggerEvent> events = world_->triggerEvents();
    for (const TriggerEvent& event : events) {
        const bool enter = event.kind == TriggerEvent::Kind::Enter;
        Ref<Collider> trigger = colliderOf(event.triggerUserData);
        Ref<Collider> other = colliderOf(event.otherUserData);
        // Either side may have been destroyed, perhaps by a hook for an earlier event in this
        // list. The event is then dropped for both.
        if (!trigger || !other) continue;
        // When both are triggers the world reports the pair twice, once from each side.
        const bool otherHearsOwnEvent = other->state_.trigger;
        notify(trigger->gameObject(), other, enter);
        // If only one side is a trigger, this is where the other side hears of it. If both are,
        // the mirrored event informs the other, and calling here too would notify it twice. The
        // references are tested again because the hooks above may have destroyed either collider.
        if (!otherHearsOwnEvent && other && trigger) notify(other->gameObject(), trigger, enter);
    }
}

// --- Queries ---

QueryOptions PhysicsScene::queryOptions(const CastOptions& options) {
    QueryOptions query;
    query.hitTriggers = options.hitTriggers;
    // A collider without a body in this world is simply not ignored.
    if (options.ignore && isCurrent(*options.ignore)) query.ignore = options.ignore->state_.body;
    return query;
}

// The collider and object may be null even for a real hit, while the point, normal and distance
// are still filled in.
std::optional<RaycastHit> PhysicsScene::toHit(const std::optional<RayHit>& hit) const {
    if (!hit) return std::nullopt;
    Collider* collider = colliderOf(hit->userData);
    RaycastHit out;
    out.collider = collider;
    out.object = collider ? &collider->gameObject() : nullptr;
    out.point = hit->point;
    out.normal = hit->normal;
    out.distance = hit->distance;
    return out;
}

std::optional<RaycastHit> PhysicsScene::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                uint32_t layerMask, const CastOptions& options) {
    // Lets the ray hit colliders enabled since the last step, and must come before queryOptions
    // reads a body handle. Objects merely moved since then are still hit at their old place, as
    // followTransform is not called here.
    buildPending();
    return toHit(world_->raycast(origin, direction, maxDistance, layerMask, queryOptions(options)));
}

std::optional<RaycastHit> PhysicsScene::raycastFrom(const Transform& view, float maxDistance,
                                                    uint32_t layerMask,
                                                    const CastOptions& options) {
    return raycast(view.position(), view.forward(), maxDistance, layerMask, options);
}

std::optional<RaycastHit> PhysicsScene::sphereCast(Vec3 origin, float radius, Vec3 direction,
                                                   float maxDistance, uint32_t layerMask,
                                                   const CastOptions& options) {
    // As for raycast, pending bodies are built before the `ignore` handle is looked up.
    buildPending();
    return toHit(world_->sphereCast(origin, radius, direction, maxDistance, layerMask,
                                    queryOptions(options)));
}

}  // namespace engine
