// Navigation meshes and the crowds of agents that walk on them.
//
// A NavMesh is built once from static triangle geometry in world coordinates (+Y up, lengths in
// scene units) and answers path queries. A Crowd moves agents across one NavMesh, each towards
// its own destination, steering around walls and around each other.
//
// Both belong to the main thread: queries reuse internal search buffers, so no two calls may run
// at the same time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

// How far around a point, per axis and in units, a query looks for the mesh when it snaps the
// point onto it. The mesh lies slightly above the modelled floor, so the vertical reach is larger.
inline constexpr Vec3 kNavSearchExtents{1.0f, 2.0f, 1.0f};

// Parameters of a build; the defaults suit person-sized agents in rooms and streets.
struct NavMeshSettings {
    float cellSize = 0.15f;       // horizontal voxel size, units; finer is more exact and slower
    float cellHeight = 0.1f;      // vertical voxel size, units
    float agentHeight = 1.8f;     // head room an agent needs, units
    float agentRadius = 0.3f;     // the walkable area keeps this far from walls, units
    float agentMaxClimb = 0.4f;   // highest step an agent walks up or down, units
    float agentMaxSlope = 45.0f;  // steepest walkable slope, degrees in (0, 90)
};

// Figures of a finished build, mainly for benchmarks and diagnostics.
struct NavMeshStats {
    int polygons = 0;   // convex polygons in the mesh
    int vertices = 0;   // their distinct corners
    int gridWidth = 0;  // voxel columns along X
    int gridDepth = 0;  // voxel rows along Z
};

// A walkable route as the corners where it turns. Corners lie on the mesh surface, which follows
// the modelled floor to within one cellHeight above it.
struct NavPath {
    std::vector<Vec3> corners;  // start point, each turn, end point
    // The destination cannot be reached; the path ends at the reachable point closest to it.
    bool partial = false;

    // The summed length of the straight legs between corners, in units.
    float length() const;
};

class NavMesh;

// Either a mesh or the reason there is none.
struct NavMeshBuildResult {
    std::shared_ptr<NavMesh> mesh;  // null when the build failed
    std::string error;              // names the faulty input or the failed step; empty on success
};

// A navigation mesh over static geometry. Immutable once built; shared by every Crowd that uses
// it, which keep it alive through their shared_ptr.
class NavMesh {
public:
    // Builds a mesh from triangles. `indices` holds three vertex indices per triangle. A triangle
    // can be walked on when it faces up: (b - a) x (c - a) points towards +Y, which is clockwise
    // seen from above. Every triangle, whichever way it faces, blocks what it occupies.
    // Empty or malformed geometry, or geometry with no surface an agent fits on, gives an error.
    static NavMeshBuildResult build(std::span<const Vec3> vertices,
                                    std::span<const std::uint32_t> indices,
                                    const NavMeshSettings& settings = {});

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The closest point on the mesh to `point` within `halfExtents` of it, or nothing when the
    // mesh does not come that close.
    std::optional<Vec3> nearestPoint(Vec3 point, Vec3 halfExtents = kNavSearchExtents) const;

    // The shortest walkable path from `from` to `to`, both first snapped onto the mesh within
    // `halfExtents`. Nothing when either end is off the mesh; a partial path when `to` lies on a
    // part of the mesh that `from` cannot reach.
    std::optional<NavPath> findPath(Vec3 from, Vec3 to, Vec3 halfExtents = kNavSearchExtents) const;

    const NavMeshSettings& settings() const;
    const NavMeshStats& stats() const;

private:
    struct Impl;
    explicit NavMesh(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;

    friend class Crowd;
};

// Names an agent of a Crowd. An id stays tied to its agent: once the agent is removed, every call
// with the id is refused, even when a new agent reuses the slot.
struct AgentId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 never names an agent, so a default id is always stale

    friend bool operator==(AgentId, AgentId) = default;
};

struct AgentParams {
    float speed = 1.5f;         // top walking speed, units per second
    float acceleration = 8.0f;  // how fast it changes velocity, units per second squared
    float radius = 0.3f;        // body radius others keep clear of, units; capped at kMaxRadius

    static constexpr float kMaxRadius = 1.0f;
};

enum class AgentPathState {
    None,      // no destination
    Pending,   // a destination is set and its path is still being searched
    Complete,  // following a path that ends at the destination
    Partial,   // the destination is unreachable: walking to the closest reachable point,
               // re-planning about once a second
    Failed,    // the destination is off the mesh, or no path could be started: the agent stands
               // and tries again about every half second
};

// What an agent is doing, as of the last Crowd::update.
struct AgentStatus {
    Vec3 position;  // on the mesh surface, up to one cellHeight above the modelled floor
    Vec3 velocity;  // units per second
    // Along the path to the destination, in units: 0 with no destination or once within 0.05 of it,
    // infinity while no path to the destination is known (Pending, Partial, Failed).
    float remainingDistance = 0;
    AgentPathState path = AgentPathState::None;
};

// The agents on one NavMesh. Agents may be added, removed and re-routed freely between updates.
class Crowd {
public:
    // Room for `maxAgents` agents at once (at least one). The crowd shares ownership of `mesh`,
    // which must not be null (std::invalid_argument). A moved-from Crowd may only be destroyed
    // or assigned to.
    explicit Crowd(std::shared_ptr<const NavMesh> mesh, int maxAgents = 64);
    ~Crowd();
    Crowd(Crowd&&) noexcept;
    Crowd& operator=(Crowd&&) noexcept;

    // Places a new agent at the mesh point nearest to `position` (within kNavSearchExtents),
    // standing, with no destination. Nothing when the crowd is full, the position is off the
    // mesh, or a parameter is negative or not finite.
    std::optional<AgentId> addAgent(Vec3 position, const AgentParams& params = {});
    bool removeAgent(AgentId id);
    bool contains(AgentId id) const;

    // Sends the agent towards `target`, snapped onto the mesh within kNavSearchExtents. Returns
    // false when the target cannot be placed on the mesh: the agent then stands, keeps the
    // target and tries to place it again on later updates. Returns false for a stale id.
    bool setDestination(AgentId id, Vec3 target);
    // Changes the top speed, units per second; 0 halts the agent without forgetting its
    // destination. False for a stale id or a negative or non-finite speed.
    bool setSpeed(AgentId id, float speed);
    // Forgets the destination; the agent slows to a halt.
    bool stop(AgentId id);
    // Moves the agent at once to the mesh point nearest `position`, keeping its destination.
    // False, and the agent stays put, when `position` is off the mesh.
    bool warp(AgentId id, Vec3 position);

    // Advances every agent by `dt` seconds; a dt that is not positive and finite is ignored.
    void update(float dt);

    // Nothing for a stale id.
    std::optional<AgentStatus> status(AgentId id) const;
    int agentCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
