// Internals of NavMesh shared by its builder, its queries and the crowd.
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/navigation.h"

namespace engine {

// Owns a Recast or Detour object and releases it with the library's own free function.
template <auto FreeFn>
struct FreeWith {
    template <class T>
    void operator()(T* p) const {
        FreeFn(p);
    }
};
template <class T, auto FreeFn>
using Owned = std::unique_ptr<T, FreeWith<FreeFn>>;

// Every polygon of our meshes carries this flag, and queries include it.
inline constexpr unsigned short kWalkableFlag = 1;

// The Detour side of a mesh, as the builder produces it.
struct DetourMesh {
    Owned<dtNavMesh, dtFreeNavMesh> mesh;
    // For the mesh's own queries; crowds bring their own.
    Owned<dtNavMeshQuery, dtFreeNavMeshQuery> query;
    dtQueryFilter filter;
};

struct NavMesh::Impl {
    DetourMesh detour;
    NavMeshSettings settings;
    NavMeshStats stats;
};

// Detour takes points as float[3]; these convert at the boundary.
struct DetourPoint {
    float v[3];
};
inline DetourPoint toDetour(Vec3 p) {
    return {{p.x, p.y, p.z}};
}
inline Vec3 fromDetour(const float* v) {
    return {v[0], v[1], v[2]};
}

// A point snapped onto the mesh together with the polygon it lies in.
struct PolyPoint {
    dtPolyRef ref = 0;
    DetourPoint pos{};
};

// The mesh point nearest to `point` within `halfExtents`, or nothing (also for non-finite input).
std::optional<PolyPoint> findNearest(const dtNavMeshQuery& query, const dtQueryFilter& filter,
                                     Vec3 point, Vec3 halfExtents);

// The corners of the straight route from `start` to `end` through the polygon corridor
// `polys[0..count)`, which must begin at the polygon holding `start`.
std::vector<Vec3> straightPath(const dtNavMeshQuery& query, const float* start, const float* end,
                               const dtPolyRef* polys, int count);

}  // namespace engine
