#include "physics/world_core.h"

#include "physics/bullet_convert.h"

namespace engine::physics {
namespace {

bool isNonNegative(float f) { return isFinite(f) && f >= 0; }

// Refuses what Bullet would turn into NaNs or asserts; the shape is checked when it is built.
bool validate(const BodyDesc& desc, std::string& error) {
    if (!isUsable(desc.pose)) {
        error = "pose is not finite";
    } else if (desc.layer >= kLayerCount) {
        error = "layer " + std::to_string(desc.layer) + " is outside 0..31";
    } else if (desc.motion != MotionType::Static && !(isFinite(desc.mass) && desc.mass > 0)) {
        error = "a moving body needs a positive mass";
    } else if (!isNonNegative(desc.friction) || !isNonNegative(desc.restitution)) {
        error = "friction and restitution must be finite and not negative";
    } else if (std::holds_alternative<MeshShape>(desc.shape) && desc.motion != MotionType::Static) {
        error = "triangle meshes can only be static";
    } else {
        return true;
    }
    return false;
}

}  // namespace

WorldCore::WorldCore() { world.setGravity(btVector3(0, -9.81f, 0)); }

WorldCore::~WorldCore() {
    // Every body leaves the Bullet world before it goes away, as the world still points at them.
    bodies.forEach([&](BodyRecord& record) { removeFromWorld(record); });
}

BodyHandle WorldCore::createBody(const BodyDesc& desc, BodyOwner owner, std::string& error) {
    auto record = std::make_unique<BodyRecord>();
    if (!validate(desc, error) || !buildShape(desc.shape, record->shape, error)) return {};

    record->motion = desc.motion;
    record->mass = desc.mass;
    record->layer = desc.layer;
    record->trigger = desc.trigger;
    record->enabled = desc.enabled;
    record->gravity = desc.gravity;
    record->userData = desc.userData;
    record->owner = owner;

    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, record->shape.root.get());
    info.m_startWorldTransform = toBt(normalizedPose(desc.pose));
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    record->body = std::make_unique<btRigidBody>(info);
    record->body->setUserPointer(record.get());
    if (desc.trigger)
        record->body->setCollisionFlags(record->body->getCollisionFlags() |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
    configureMotion(*record);

    BodyRecord& stored = *record;
    stored.handle = bodies.insert(std::move(record));
    if (stored.enabled) addToWorld(stored);
    return stored.handle;
}

void WorldCore::destroyBody(BodyHandle handle) {
    if (BodyRecord* record = find(handle)) {
        removeFromWorld(*record);
        bodies.remove(handle);
    }
}

void WorldCore::setEnabled(BodyRecord& record, bool enabled) {
    if (record.enabled == enabled) return;
    // A disabled body leaves the Bullet world altogether: nothing collides with it, no query
    // sees it, and its trigger overlaps end.
    if (enabled) {
        record.enabled = true;
        addToWorld(record);
    } else {
        removeFromWorld(record);
        record.enabled = false;
    }
}

void WorldCore::setMotion(BodyRecord& record, MotionType motion) {
    if (record.motion == motion) return;
    // Bullet sorts bodies into static, kinematic and dynamic when they are added, so a body
    // changing kind leaves the world and comes back.
    removeFromWorld(record);
    record.motion = motion;
    configureMotion(record);
    if (record.enabled) addToWorld(record);
}

void WorldCore::setGravityEnabled(BodyRecord& record, bool enabled) {
    record.gravity = enabled;
    btRigidBody& body = *record.body;
    int flags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(enabled ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(enabled ? world.getGravity() : btVector3(0, 0, 0));
    if (record.motion == MotionType::Dynamic && record.enabled) body.activate(true);
}

void WorldCore::teleport(BodyRecord& record, const btTransform& transform) {
    btRigidBody& body = *record.body;
    body.setWorldTransform(transform);
    // Bullet derives a kinematic body's velocity from its previous transform; making both equal
    // keeps a teleport from flinging whatever the body lands next to.
    body.setInterpolationWorldTransform(transform);
    if (!record.enabled) return;
    world.updateSingleAabb(&body);
    if (record.motion == MotionType::Dynamic) body.activate(true);
}

void WorldCore::configureMotion(BodyRecord& record) {
    btRigidBody& body = *record.body;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (record.motion == MotionType::Dynamic) {
        btVector3 inertia(0, 0, 0);
        record.shape.root->calculateLocalInertia(record.mass, inertia);
        body.setCollisionFlags(flags);
        body.setMassProps(record.mass, inertia);
    } else {
        // setMassProps(0) marks the body static; a kinematic one is then re-marked.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | (record.motion == MotionType::Static
                                            ? btCollisionObject::CF_STATIC_OBJECT
                                            : btCollisionObject::CF_KINEMATIC_OBJECT));
    }
    body.updateInertiaTensor();
    // A body changing kind starts at rest: a document let go of falls from where it is.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
}

void WorldCore::addToWorld(BodyRecord& record) {
    btRigidBody& body = *record.body;
    // Static bodies never meet each other; kinematic ones meet everything, so that a kinematic
    // body or a character walking into a static trigger is noticed.
    int group = btBroadphaseProxy::DefaultFilter;
    int mask = btBroadphaseProxy::AllFilter;
    if (record.motion == MotionType::Static) {
        group = btBroadphaseProxy::StaticFilter;
        mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    } else if (record.motion == MotionType::Kinematic) {
        group = btBroadphaseProxy::KinematicFilter;
    }
    int flags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(record.gravity ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(&body, group, mask);
    if (!record.gravity) body.setGravity(btVector3(0, 0, 0));

    // addRigidBody puts static bodies to sleep; moving ones are woken, and kinematic ones kept
    // awake, since Bullet ignores a sleeping kinematic body's moves.
    if (record.motion == MotionType::Kinematic || record.keepAwake) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (record.motion == MotionType::Dynamic) {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
}

void WorldCore::removeFromWorld(BodyRecord& record) {
    if (record.enabled) world.removeRigidBody(record.body.get());
}

}  // namespace engine::physics
