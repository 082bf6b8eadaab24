// The state behind PhysicsWorld, shared with the character controller and the vehicle: the
// Bullet world, the body records and the low-level queries they all use.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics_character.h"
#include "engine/physics_types.h"
#include "engine/physics_vehicle.h"
#include "physics/body_shape.h"
#include "physics/slot_map.h"
#include "physics/trigger_tracker.h"

namespace engine::physics {

// Characters and vehicles manage their own bodies; the world refuses to destroy those directly.
enum class BodyOwner { None, Character, Vehicle };

struct BodyRecord {
    BodyHandle handle;
    BodyShape shape;
    std::unique_ptr<btRigidBody> body;  // its user pointer points back at this record
    MotionType motion = MotionType::Static;
    float mass = 1;
    uint32_t layer = 0;
    bool trigger = false;
    bool enabled = true;
    bool gravity = true;
    bool keepAwake = false;  // never put to sleep (a vehicle chassis must answer its motor)
    uint64_t userData = 0;
    BodyOwner owner = BodyOwner::None;
};

// The record of a Bullet object created by this layer, or null for anything else.
inline BodyRecord* recordOf(const btCollisionObject* object) {
    return object ? static_cast<BodyRecord*>(object->getUserPointer()) : nullptr;
}

struct QueryFilter {
    uint32_t layerMask = kAllLayers;
    bool hitTriggers = false;
    const btCollisionObject* ignore = nullptr;

    bool accepts(const btCollisionObject* object) const;
};

struct QueryHit {
    const BodyRecord* body = nullptr;
    float fraction = 0;  // of the way from start to end
    Vec3 point;
    Vec3 normal;
};

// How far, and which way, a body must move to get out of another one.
struct Penetration {
    const BodyRecord* other = nullptr;
    Vec3 pushOut;  // unit direction
    float depth = 0;
};

class WorldCore {
public:
    WorldCore();
    ~WorldCore();

    BodyRecord* find(BodyHandle handle) const { return bodies.find(handle); }
    // Returns a null handle and fills `error` when the description is refused.
    BodyHandle createBody(const BodyDesc& desc, BodyOwner owner, std::string& error);
    void destroyBody(BodyHandle handle);

    void setEnabled(BodyRecord& record, bool enabled);
    void setMotion(BodyRecord& record, MotionType motion);
    void setGravityEnabled(BodyRecord& record, bool enabled);
    // Places the body without deriving a velocity from the jump.
    void teleport(BodyRecord& record, const btTransform& transform);

    std::optional<QueryHit> rayTest(Vec3 from, Vec3 to, const QueryFilter& filter) const;
    // Sweeps `shape` without rotation. Surfaces the shape moves away from or along are not hits.
    std::optional<QueryHit> sweepTest(const btConvexShape& shape, Vec3 from, Vec3 to,
                                      const QueryFilter& filter) const;
    // Everything accepted by `filter` that `object`, at its current transform, overlaps.
    std::vector<Penetration> penetrations(btCollisionObject& object,
                                          const QueryFilter& filter) const;

    // Declared in construction order; destroyed in reverse, the world before its helpers.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Mutable: Bullet's query entry points are not const although they change nothing.
    mutable btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    SlotMap<BodyRecord, BodyHandle> bodies;
    SlotMap<CharacterController, CharacterHandle> characters;
    SlotMap<Vehicle, VehicleHandle> vehicles;

    TriggerTracker triggers;
    std::vector<TriggerEvent> triggerEvents;

private:
    void addToWorld(BodyRecord& record);
    void removeFromWorld(BodyRecord& record);
    void configureMotion(BodyRecord& record);
};

}  // namespace engine::physics
