// Path queries on a finished navigation mesh.
#include <cmath>
#include <vector>

#include "engine/navigation.h"
#include "navigation/nav_mesh_impl.h"

namespace engine {
namespace {

// Longest corridor a query follows, in polygons; far beyond what our scenes need.
constexpr int kMaxPathPolys = 1024;

bool isFinite(Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

float NavPath::length() const {
    float sum = 0;
    for (size_t i = 1; i < corners.size(); ++i) sum += distance(corners[i - 1], corners[i]);
    return sum;
}

std::optional<PolyPoint> findNearest(const dtNavMeshQuery& query, const dtQueryFilter& filter,
                                     Vec3 point, Vec3 halfExtents) {
    if (!isFinite(point) || !isFinite(halfExtents)) return std::nullopt;
    DetourPoint center = toDetour(point);
    DetourPoint extents = toDetour(halfExtents);
    PolyPoint found;
    dtStatus status = query.findNearestPoly(center.v, extents.v, &filter, &found.ref, found.pos.v);
    // Detour reports success with a null reference when nothing lies within the extents.
    if (dtStatusFailed(status) || found.ref == 0) return std::nullopt;
    return found;
}

std::vector<Vec3> straightPath(const dtNavMeshQuery& query, const float* start, const float* end,
                               const dtPolyRef* polys, int count) {
    // The route turns at most once per polygon border, plus its two ends.
    std::vector<float> points(static_cast<size_t>(count + 2) * 3);
    int pointCount = 0;
    dtStatus status = query.findStraightPath(start, end, polys, count, points.data(), nullptr,
                                             nullptr, &pointCount, count + 2);
    std::vector<Vec3> corners;
    if (dtStatusFailed(status)) return corners;
    corners.reserve(static_cast<size_t>(pointCount));
    for (int i = 0; i < pointCount; ++i) corners.push_back(fromDetour(&points[size_t(i) * 3]));
    return corners;
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

const NavMeshSettings& NavMesh::settings() const {
    return impl_->settings;
}
const NavMeshStats& NavMesh::stats() const {
    return impl_->stats;
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 point, Vec3 halfExtents) const {
    auto found = findNearest(*impl_->detour.query, impl_->detour.filter, point, halfExtents);
    if (!found) return std::nullopt;
    return fromDetour(found->pos.v);
}

std::optional<NavPath> NavMesh::findPath(Vec3 from, Vec3 to, Vec3 halfExtents) const {
    const dtNavMeshQuery& query = *impl_->detour.query;
    auto start = findNearest(query, impl_->detour.filter, from, halfExtents);
    auto end = findNearest(query, impl_->detour.filter, to, halfExtents);
    if (!start || !end) return std::nullopt;

    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int polyCount = 0;
    dtStatus status =
        query.findPath(start->ref, end->ref, start->pos.v, end->pos.v, &impl_->detour.filter,
                       polys.data(), &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return std::nullopt;

    NavPath path;
    // A search that ran out of room also ends short of the goal; to the caller both mean the
    // path does not arrive.
    path.partial =
        polys[size_t(polyCount) - 1] != end->ref || dtStatusDetail(status, DT_PARTIAL_RESULT);
    DetourPoint goal = end->pos;
    if (path.partial) {
        // The straight path must end inside the corridor's last polygon.
        query.closestPointOnPoly(polys[size_t(polyCount) - 1], end->pos.v, goal.v, nullptr);
    }
    path.corners = straightPath(query, start->pos.v, goal.v, polys.data(), polyCount);
    if (path.corners.empty()) return std::nullopt;
    return path;
}

}  // namespace engine
