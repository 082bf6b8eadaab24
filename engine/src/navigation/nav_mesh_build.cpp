// Turns triangle geometry into a navigation mesh with Recast, then packs it for Detour.
//
// Recast voxelises the triangles, keeps the voxel tops an agent can stand on (enough head room,
// gentle slope, away from walls by the agent radius), splits them into regions and traces the
// regions into convex polygons. The whole scene is one tile: our scenes are small.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/navigation.h"
#include "navigation/nav_mesh_impl.h"

namespace engine {
namespace {

constexpr int kMaxVertsPerPoly = DT_VERTS_PER_POLYGON;
// Memory grows with the grid area (8 bytes per column before any geometry); 2048 x 2048 columns
// covers 300 units square at the default cell size.
constexpr int kMaxGridSide = 2048;
// The compact heightfield stores head room in 8 bits of cells.
constexpr int kMaxAgentHeightCells = 255;
// Isolated walkable patches smaller than this (table tops, window sills) are dropped, square units.
constexpr float kMinRegionArea = 0.5f;
// Regions smaller than this merge into a neighbour, giving fewer polygons, square units.
constexpr float kMergeRegionArea = 4.0f;
// Long straight borders are split so polygons stay reasonably shaped, units.
constexpr float kMaxEdgeLength = 12.0f;
// How far a traced border may stray from the voxel outline, in cells.
constexpr float kMaxSimplificationError = 1.3f;
// Spacing of the height samples that let the mesh follow uneven floors, in cells.
constexpr float kDetailSampleCells = 6.0f;
// Search nodes of the mesh's own query object.
constexpr int kQueryNodes = 4096;

std::string failure(const std::string& what) {
    return "navigation mesh: " + what;
}

// Collects Recast's error lines so that a failed step can say why.
class BuildLog : public rcContext {
public:
    BuildLog() : rcContext(true) {}

    std::string stepFailed(const char* step) const {
        std::string message = failure(std::string(step) + " failed");
        if (!errors_.empty()) message += ": " + errors_;
        return message;
    }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors_.empty()) errors_ += "; ";
        errors_.append(msg, static_cast<size_t>(len));
    }

private:
    std::string errors_;
};

bool isFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string checkSettings(const NavMeshSettings& s) {
    struct Limit {
        const char* name;
        float value;
        bool mayBeZero;
    };
    const Limit limits[] = {
        {"cellSize", s.cellSize, false},          {"cellHeight", s.cellHeight, false},
        {"agentHeight", s.agentHeight, false},    {"agentRadius", s.agentRadius, true},
        {"agentMaxClimb", s.agentMaxClimb, true},
    };
    for (const Limit& l : limits) {
        bool ok = std::isfinite(l.value) && (l.mayBeZero ? l.value >= 0 : l.value > 0);
        if (!ok) {
            return failure(std::string("setting ") + l.name + " is " + std::to_string(l.value) +
                           (l.mayBeZero ? ", it must be 0 or more" : ", it must be above 0"));
        }
    }
    // At 0 degrees not even a level floor passes Recast's strict "steeper than" test.
    if (!(s.agentMaxSlope > 0 && s.agentMaxSlope < 90)) {
        return failure("setting agentMaxSlope is " + std::to_string(s.agentMaxSlope) +
                       " degrees, it must lie between 0 and 90");
    }
    if (std::ceil(s.agentHeight / s.cellHeight) > kMaxAgentHeightCells) {
        return failure("setting agentHeight spans more than " +
                       std::to_string(kMaxAgentHeightCells) + " cells of cellHeight " +
                       std::to_string(s.cellHeight) + "; raise cellHeight");
    }
    return {};
}

std::string checkGeometry(std::span<const Vec3> vertices, std::span<const std::uint32_t> indices) {
    if (vertices.empty() || indices.empty()) return failure("the geometry is empty");
    if (indices.size() % 3 != 0) {
        return failure("the index count " + std::to_string(indices.size()) +
                       " is not a multiple of 3");
    }
    if (vertices.size() > static_cast<size_t>(INT32_MAX / 3) ||
        indices.size() > static_cast<size_t>(INT32_MAX)) {
        return failure("the geometry has more vertices or indices than Recast can count");
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!isFinite(vertices[i])) {
            return failure("vertex " + std::to_string(i) + " has a coordinate that is not finite");
        }
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] >= vertices.size()) {
            return failure("triangle " + std::to_string(i / 3) + " refers to vertex " +
                           std::to_string(indices[i]) + ", but there are only " +
                           std::to_string(vertices.size()) + " vertices");
        }
    }
    return {};
}

rcConfig makeConfig(const NavMeshSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = kMaxSimplificationError;
    const float cellArea = s.cellSize * s.cellSize;
    cfg.minRegionArea = static_cast<int>(kMinRegionArea / cellArea);
    cfg.mergeRegionArea = static_cast<int>(kMergeRegionArea / cellArea);
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = kDetailSampleCells * s.cellSize;
    cfg.detailSampleMaxError = s.cellHeight;
    return cfg;
}

// Fills the bounds and grid size of `cfg`, or says why the geometry does not fit one tile.
std::string fitGrid(const std::vector<float>& verts, const NavMeshSettings& s, rcConfig& cfg) {
    rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), cfg.bmin, cfg.bmax);
    // Head room above the highest floor, so that its clearance can be measured.
    cfg.bmax[1] += s.agentHeight;
    const float across = (cfg.bmax[0] - cfg.bmin[0]) / s.cellSize;
    const float deep = (cfg.bmax[2] - cfg.bmin[2]) / s.cellSize;
    const float tall = (cfg.bmax[1] - cfg.bmin[1]) / s.cellHeight;
    if (!(across <= kMaxGridSide && deep <= kMaxGridSide)) {
        return failure("the geometry spans " + std::to_string(across) + " x " +
                       std::to_string(deep) + " cells of cellSize " + std::to_string(s.cellSize) +
                       ", more than the " + std::to_string(kMaxGridSide) +
                       " per side one mesh holds; raise cellSize");
    }
    if (!(tall <= RC_SPAN_MAX_HEIGHT)) {
        return failure("the geometry spans " + std::to_string(tall) +
                       " cells of cellHeight vertically, more than the " +
                       std::to_string(RC_SPAN_MAX_HEIGHT) + " one mesh holds; raise cellHeight");
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return {};
}

// Explains an all-unwalkable geometry, pointing out floors that face down, the usual cause.
std::string noWalkableTriangles(const std::vector<float>& verts, const std::vector<int>& tris,
                                float maxSlopeDeg) {
    const float minUp = std::cos(maxSlopeDeg * kDegToRad);
    int facingDown = 0;
    for (size_t t = 0; t < tris.size(); t += 3) {
        auto at = [&](int i) { return fromDetour(&verts[size_t(tris[t + size_t(i)]) * 3]); };
        Vec3 normal = cross(at(1) - at(0), at(2) - at(0)).normalized();
        if (-normal.y > minUp) ++facingDown;
    }
    std::string message = failure("no triangle faces up at a slope of at most " +
                                  std::to_string(maxSlopeDeg) + " degrees, nothing is walkable");
    if (facingDown > 0) {
        message += "; " + std::to_string(facingDown) +
                   " triangles face down, so the floor may be wound the wrong way";
    }
    return message;
}

struct RecastMesh {
    Owned<rcPolyMesh, rcFreePolyMesh> polys{rcAllocPolyMesh()};
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail{rcAllocPolyMeshDetail()};
};

// The Recast half: triangles to polygons. Returns an error message, or empty on success.
std::string buildPolygons(const rcConfig& cfg, const NavMeshSettings& s,
                          const std::vector<float>& verts, const std::vector<int>& tris,
                          RecastMesh& out) {
    BuildLog log;
    const int vertCount = static_cast<int>(verts.size() / 3);
    const int triCount = static_cast<int>(tris.size() / 3);

    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&log, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
        return log.stepFailed("allocating the voxel grid");
    }
    std::vector<unsigned char> areas(size_t(triCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&log, cfg.walkableSlopeAngle, verts.data(), vertCount, tris.data(),
                            triCount, areas.data());
    if (std::none_of(areas.begin(), areas.end(),
                     [](unsigned char a) { return a != RC_NULL_AREA; })) {
        return noWalkableTriangles(verts, tris, cfg.walkableSlopeAngle);
    }
    if (!rcRasterizeTriangles(&log, verts.data(), vertCount, tris.data(), areas.data(), triCount,
                              *solid, cfg.walkableClimb)) {
        return log.stepFailed("voxelising the triangles");
    }
    rcFilterLowHangingWalkableObstacles(&log, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&log, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&log, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> open(rcAllocCompactHeightfield());
    if (!open ||
        !rcBuildCompactHeightfield(&log, cfg.walkableHeight, cfg.walkableClimb, *solid, *open)) {
        return log.stepFailed("compacting the voxel grid");
    }
    solid.reset();
    if (!rcErodeWalkableArea(&log, cfg.walkableRadius, *open)) {
        return log.stepFailed("keeping the agent radius off walls");
    }
    if (!rcBuildDistanceField(&log, *open) ||
        !rcBuildRegions(&log, *open, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return log.stepFailed("splitting the walkable area into regions");
    }
    Owned<rcContourSet, rcFreeContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&log, *open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return log.stepFailed("tracing region borders");
    }
    if (!out.polys || !rcBuildPolyMesh(&log, *contours, cfg.maxVertsPerPoly, *out.polys)) {
        return log.stepFailed("building polygons");
    }
    if (out.polys->npolys == 0) {
        return failure("no walkable surface is large enough for an agent of radius " +
                       std::to_string(s.agentRadius) + " and height " +
                       std::to_string(s.agentHeight));
    }
    if (!out.detail || !rcBuildPolyMeshDetail(&log, *out.polys, *open, cfg.detailSampleDist,
                                              cfg.detailSampleMaxError, *out.detail)) {
        return log.stepFailed("sampling floor heights");
    }
    return {};
}

// The Detour half: packs the polygons and opens a mesh and a query on them.
std::string buildDetourMesh(const NavMeshSettings& s, RecastMesh& recast, DetourMesh& out) {
    rcPolyMesh& pm = *recast.polys;
    for (int i = 0; i < pm.npolys; ++i) pm.flags[i] = kWalkableFlag;

    dtNavMeshCreateParams params{};
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = recast.detail->meshes;
    params.detailVerts = recast.detail->verts;
    params.detailVertsCount = recast.detail->nverts;
    params.detailTris = recast.detail->tris;
    params.detailTriCount = recast.detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = pm.cs;
    params.ch = pm.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        return failure("packing " + std::to_string(pm.npolys) + " polygons with " +
                       std::to_string(pm.nverts) +
                       " vertices failed; one mesh holds fewer than 65535 vertices");
    }
    out.mesh.reset(dtAllocNavMesh());
    if (!out.mesh || dtStatusFailed(out.mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);  // the mesh frees the data only once it has taken it
        return failure("opening the packed mesh failed");
    }
    out.query.reset(dtAllocNavMeshQuery());
    if (!out.query || dtStatusFailed(out.query->init(out.mesh.get(), kQueryNodes))) {
        return failure("creating the query object failed");
    }
    out.filter.setIncludeFlags(kWalkableFlag);
    return {};
}

NavMeshBuildResult failed(std::string error) {
    return {nullptr, std::move(error)};
}

}  // namespace

NavMeshBuildResult NavMesh::build(std::span<const Vec3> vertices,
                                  std::span<const std::uint32_t> indices,
                                  const NavMeshSettings& settings) {
    if (std::string e = checkSettings(settings); !e.empty()) return failed(e);
    if (std::string e = checkGeometry(vertices, indices); !e.empty()) return failed(e);

    std::vector<float> verts;
    verts.reserve(vertices.size() * 3);
    for (Vec3 v : vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    std::vector<int> tris(indices.begin(), indices.end());

    rcConfig cfg = makeConfig(settings);
    if (std::string e = fitGrid(verts, settings, cfg); !e.empty()) return failed(e);

    RecastMesh recast;
    if (std::string e = buildPolygons(cfg, settings, verts, tris, recast); !e.empty()) {
        return failed(e);
    }
    auto impl = std::make_unique<Impl>();
    if (std::string e = buildDetourMesh(settings, recast, impl->detour); !e.empty())
        return failed(e);
    impl->settings = settings;
    impl->stats = {recast.polys->npolys, recast.polys->nverts, cfg.width, cfg.height};
    return {std::shared_ptr<NavMesh>(new NavMesh(std::move(impl))), {}};
}

}  // namespace engine
