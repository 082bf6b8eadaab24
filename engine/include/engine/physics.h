// The physics world: rigid bodies, triggers, ray and sphere casts, characters and vehicles.
//
// The world owns everything created in it; callers keep only handles. A call with a stale or
// null handle does nothing and returns false (or an empty optional). Invalid input - a zero or
// negative size, a NaN pose, a layer outside 0..31 - is refused the same way, and creation
// functions explain the refusal through their optional `error` string.
//
// The world is advanced by step(), one fixed step per call. It knows nothing of scene objects:
// owners tag bodies with `userData` and copy poses back into their transforms after each step.
// Not thread-safe; use it from one thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics_character.h"
#include "engine/physics_types.h"
#include "engine/physics_vehicle.h"

namespace engine {

namespace physics {
class WorldCore;
}

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Gravity in m/s^2, (0, -9.81, 0) by default. Refuses non-finite values.
    bool setGravity(Vec3 gravity);
    Vec3 gravity() const;

    // Advances the simulation by exactly one step of `fixedDt` seconds (no substeps), then
    // collects the trigger events of that step. Refuses a non-positive or non-finite dt.
    bool step(float fixedDt);

    // Trigger enter/exit events found by the last step(); cleared by the next one. An overlap is
    // reported once when it begins and once when it ends - also when it ends because one of the
    // two bodies was disabled or destroyed. Two static bodies never meet, so a static trigger
    // notices only dynamic and kinematic bodies and characters.
    const std::vector<TriggerEvent>& triggerEvents() const;

    // --- Bodies ---

    // Returns a null handle if the description is refused (the reason goes to `error`).
    // Triangle meshes must be static.
    BodyHandle createBody(const BodyDesc& desc, std::string* error = nullptr);
    // Bodies that belong to a character or a vehicle are destroyed with it, not here.
    bool destroyBody(BodyHandle body);
    bool isValid(BodyHandle body) const;

    bool setEnabled(BodyHandle body, bool enabled);
    std::optional<bool> isEnabled(BodyHandle body) const;

    // Switches a dynamic body to kinematic (true) or back (false). A body made dynamic again
    // starts at rest and falls. Static bodies cannot be switched.
    bool setKinematic(BodyHandle body, bool kinematic);
    std::optional<MotionType> motionType(BodyHandle body) const;

    bool setGravityEnabled(BodyHandle body, bool enabled);

    // Places the body at once (a teleport: no velocity is derived from the jump). A kinematic
    // body set to a new pose every step follows it.
    bool setPose(BodyHandle body, const Pose& pose);
    std::optional<Pose> pose(BodyHandle body) const;

    // Dynamic bodies only.
    bool setLinearVelocity(BodyHandle body, Vec3 velocity);
    std::optional<Vec3> linearVelocity(BodyHandle body) const;
    bool applyImpulse(BodyHandle body, Vec3 impulse, Vec3 worldPoint);

    std::optional<uint64_t> userData(BodyHandle body) const;

    // --- Queries ---

    // The first hit within maxDistance along `direction` (any length but zero) among enabled
    // bodies whose layer is in `layerMask`. A ray that starts inside a body does not hit it.
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                  uint32_t layerMask, const QueryOptions& options = {}) const;
    // Like raycast, for a sphere of `radius` swept from `origin`. Bodies the sphere already
    // touches at the start are not reliably reported; start it clear of them or ignore them.
    std::optional<RayHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                     uint32_t layerMask, const QueryOptions& options = {}) const;

    // --- Characters and vehicles ---

    CharacterHandle createCharacter(const CharacterDesc& desc, std::string* error = nullptr);
    bool destroyCharacter(CharacterHandle character);
    // The pointer lives until the character is destroyed; look it up again rather than keep it.
    CharacterController* character(CharacterHandle character);
    const CharacterController* character(CharacterHandle character) const;

    VehicleHandle createVehicle(const VehicleDesc& desc, std::string* error = nullptr);
    bool destroyVehicle(VehicleHandle vehicle);
    // The pointer lives until the vehicle is destroyed; look it up again rather than keep it.
    Vehicle* vehicle(VehicleHandle vehicle);
    const Vehicle* vehicle(VehicleHandle vehicle) const;

private:
    std::unique_ptr<physics::WorldCore> core_;
};

}  // namespace engine
