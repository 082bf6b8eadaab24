// The physics of the loaded scene: one PhysicsWorld per scene, kept in step with the scene's
// Collider, Rigidbody, CharacterCollider and WheelCollider components, plus the scene-level
// queries (rays from the desk, the world view, aiming and the ground probe).
//
// A per-engine service: engine.service<PhysicsScene>(). It runs as a fixed system, after each
// FixedUpdate walk:
//   1. bodies are built for newly enabled colliders; Rigidbody field changes are applied
//   2. static and kinematic bodies take their object's pose where it moved (so a kinematic
//      document parented to the hand follows it); a dynamic body whose transform was set by
//      code is teleported there; wheels take their torques and steering
//   3. the world advances one fixed step
//   4. dynamic bodies write their poses into their transforms
//   5. trigger enter/exit events call OnTriggerEnter/OnTriggerExit(other collider) on every
//      enabled component of both objects (once per object, also when both are triggers)
// When a scene is unloaded the world is thrown away; objects kept across loads get new bodies
// in the next scene's world.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/physics_components.h"

namespace engine {

class Engine;
class Transform;

// What a ray or sphere cast hit. Safe to keep across frames: the references read as absent once
// their target is destroyed.
struct RaycastHit {
    ObjectRef object;  // the collider's object
    Ref<Collider> collider;
    Vec3 point;
    Vec3 normal;         // the surface normal at the hit, facing the caster
    float distance = 0;  // from the origin to the hit, metres
};

struct CastOptions {
    bool hitTriggers = false;
    const Collider* ignore = nullptr;  // e.g. the caster's own capsule
};

class PhysicsScene {
public:
    explicit PhysicsScene(Engine& engine);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The first enabled, non-trigger collider on a layer of `layerMask` that the ray meets
    // within maxDistance (direction need not be of unit length). A ray starting inside a
    // collider does not hit that collider.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      uint32_t layerMask = kAllLayers,
                                      const CastOptions& options = {});
    // The ray from a camera's (or any object's) position along its forward direction.
    std::optional<RaycastHit> raycastFrom(const Transform& view, float maxDistance,
                                          uint32_t layerMask = kAllLayers,
                                          const CastOptions& options = {});
    // Like raycast, for a sphere of `radius` metres swept from `origin`. Colliders the sphere
    // already touches at the start are not reliably reported.
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction,
                                         float maxDistance, uint32_t layerMask = kAllLayers,
                                         const CastOptions& options = {});

    // The current scene's world, for what the components do not cover. Replaced on every scene
    // load: do not keep the reference or its handles across loads.
    PhysicsWorld& world() { return *world_; }

    // --- Used by the physics components ---
    void add(Collider& collider);
    void remove(Collider& collider);
    // Marks the collider's body for rebuilding before the next step or query.
    void invalidate(Collider* collider);
    // The collider's body, built first if it is due; a null handle when it cannot be built.
    BodyHandle bodyOf(Collider& collider);
    CharacterController* characterOf(CharacterCollider& character);
    Vehicle* vehicleOf(Collider& chassis);
    // Copies the object's pose into its body when the transform was moved by code.
    void followTransform(Collider& collider);
    // Records that the object's transform and its body agree (after the body moved it).
    void noteObjectPose(Collider& collider);
    // The collider a body reports through its userData, or nullptr when it is gone.
    static Collider* colliderOf(uint64_t userData);

private:
    void step(float dt);
    void reset();
    void buildPending();
    bool isCurrent(const Collider& collider) const;
    void build(Collider& collider);
    void buildCharacter(CharacterCollider& walker, std::string& error);
    void buildBody(Collider& collider, std::string& error);
    void buildVehicle(Collider& chassis, const BodyDesc& body,
                      const std::vector<WheelCollider*>& wheels, std::string& error);
    void release(Collider& collider);
    static std::vector<WheelCollider*> enabledWheels(const Collider& chassis);
    void applyRigidbodyChanges(Collider& collider);
    void driveWheels(Collider& chassis);
    void writeBackDynamic(Collider& collider);
    void deliverTriggerEvents();
    std::optional<RaycastHit> toHit(const std::optional<RayHit>& hit) const;
    QueryOptions queryOptions(const CastOptions& options);

    Engine& engine_;
    std::unique_ptr<PhysicsWorld> world_;
    int worldId_ = 1;  // tells the current world's handles from those of earlier scenes
    std::vector<Ref<Collider>> colliders_;  // every enabled collider, in order of enabling
    bool anyStale_ = false;
};

}  // namespace engine
