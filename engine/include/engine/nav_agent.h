// Navigation as scene components: the geometry people walk on, and the agents that walk.
//
// Every NavMeshSource of the loaded scene contributes a box (floors, walls, counters) to one
// navigation mesh, built the first time an agent needs it after the scene loads. Agents then
// move on it each frame after LateUpdate and write their position into their transform.
#pragma once

#include <memory>
#include <optional>

#include "engine/behaviour.h"
#include "engine/navigation.h"
#include "engine/type_registry.h"

namespace engine {

// A box of walkable or blocking geometry: its top face is floor an agent may stand on when it
// is low enough to reach; its sides block. Sized in the object's local units, then scaled by
// the transform.
class NavMeshSource : public Behaviour {
public:
    Vec3 size = Vec3::one();
    Vec3 center;

    static void describe(TypeBuilder<NavMeshSource>& t);
};

class NavMeshAgent : public Behaviour {
public:
    float speed = 1.5f;         // top speed, units per second
    float acceleration = 8.0f;  // units per second squared
    float angularSpeed = 360;   // how fast it turns to face where it walks, degrees per second
    float radius = 0.3f;        // units
    bool updateRotation = true;

    static void describe(TypeBuilder<NavMeshAgent>& t);

    // Sets where to walk. False when the point is off the mesh; the agent keeps trying.
    bool setDestination(Vec3 target);
    std::optional<Vec3> destination() const { return destination_; }
    // Along the path, units: 0 with no destination or once arrived; infinity while no path is
    // known (still searching, or the destination cannot be reached).
    float remainingDistance() const;
    bool pathPending() const;
    Vec3 velocity() const;
    // Stands still and forgets the destination.
    void resetPath();
    // Moves the agent at once (no walking), keeping no destination.
    void warp(Vec3 position);
    bool onMesh() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    std::optional<AgentId> agent_;
    std::optional<Vec3> destination_;
    float appliedSpeed_ = -1;
};

// The per-engine navigation service: the mesh of the current scene and its crowd.
class NavigationSystem {
public:
    explicit NavigationSystem(Engine& engine);

    // The mesh, built from the scene's sources on first use; null when the scene has none or
    // they do not form a walkable surface (the error is logged once).
    std::shared_ptr<const NavMesh> mesh();
    Crowd* crowd();

    void add(NavMeshAgent& agent);
    void remove(NavMeshAgent& agent);
    // Forgets the mesh, so the next use rebuilds it (a new scene, moved geometry).
    void invalidate();

private:
    void step(float dt);

    Engine& engine_;
    std::shared_ptr<const NavMesh> mesh_;
    std::unique_ptr<Crowd> crowd_;
    bool built_ = false;
    std::vector<Ref<NavMeshAgent>> agents_;
};

}  // namespace engine
