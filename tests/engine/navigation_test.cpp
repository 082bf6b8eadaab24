/*
 * Builds small triangle floors, turns them into navigation meshes, and checks point snapping, path
 * finding and crowd movement against distances worked out by hand. Geometry collects the triangles
 * and buildOrFail hands back the mesh, which the build and path tests query directly. The crowd
 * tests start from a fixture holding a floor with an island and a crowd of 8 on top of it. Orders
 * given to the crowd take effect as runUntil or a direct update steps it, and status reports the
 * outcome. Time is simulated in fixed steps, so durations are compared in crowd seconds, not clock
 * time.
 */
#include "engine/navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

// NaN compares false with every number, so a range check written as x < 0 would let it through. It
// is tried as a setting, a vertex, a position and a speed.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kStep = 1.0f / 30.0f;

// Positions on the mesh float up to one cellHeight above the modelled floor, so agents are
// compared with their targets in the ground plane.
float flatDistance(Vec3 a, Vec3 b) {
    return distance({a.x, 0, a.z}, {b.x, 0, b.z});
}

// Triangle soup assembled from axis-aligned pieces.
struct Geometry {
    // Pieces append their own four corners and share none, even where they touch. The two arms of
    // lCorridor therefore connect only because the mesh build joins them by position.
    std::vector<Vec3> vertices;
    // Three per triangle, each an index into vertices.
    std::vector<std::uint32_t> indices;

    // A level rectangle over [x0, x1] x [z0, z1] at height y, facing up (or down when flipped).
    Geometry& floor(float x0, float z0, float x1, float z1, float y = 0, bool faceDown = false) {
        // Taken before the insert, so it is the index of this piece's first corner. A second piece
        // gets base 4 and the triangles 4, 5, 6 and 4, 6, 7.
        auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}});
        if (faceDown) {
            // Swapping the last two indices of each triangle reverses its winding, which turns the
            // normal downwards.
            indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        } else {
            // The normal of the first triangle has y = (z1 - z0) * (x1 - x0), so it points up
            // while x0 < x1 and z0 < z1. Passing one of those pairs reversed would flip the floor.
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        // Allows chaining. On a temporary the reference lasts only to the end of the full
        // expression, so the helpers below return Geometry by value, copying it in time.
        return *this;
    }

    // An upright rectangle from (x0, z0) to (x1, z1), `height` tall.
    Geometry& wall(float x0, float z0, float x1, float z1, float height) {
        auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(),
                        {{x0, 0, z0}, {x0, height, z0}, {x1, height, z1}, {x1, 0, z1}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        return *this;
    }

    // Passes the arrays on without checking them, so deliberately broken input reaches
    // NavMesh::build.
    NavMeshBuildResult build(const NavMeshSettings& settings = {}) const {
        return NavMesh::build(vertices, indices, settings);
    }
};

// Records a failure but still returns, possibly with null, because the fatal ASSERT macros need a
// void function. Callers must therefore assert the result before using it.
std::shared_ptr<NavMesh> buildOrFail(const Geometry& g) {
    NavMeshBuildResult result = g.build();
    EXPECT_TRUE(result.mesh) << result.error;
    return result.mesh;
}

// The 20 x 20 square centred on the origin.
Geometry openFloor() {
    return Geometry().floor(-10, -10, 10, 10);
}

// An L of corridors 2 wide: along X over z in [0, 2], then along Z over x in [8, 10].
Geometry lCorridor() {
    // The arms meet along x = 8 for z in [0, 2]; the second one also covers the corner square.
    return Geometry().floor(0, 0, 8, 2).floor(8, 0, 10, 10);
}

// The open floor plus a 4 x 4 island 3 units east of it, which no agent can reach.
Geometry floorWithIsland() {
    return openFloor().floor(13, -2, 17, 2);
}

TEST(NavMeshBuild, OpenFloorSnapsPointsInsideTheAgentMargin) {
    auto mesh = buildOrFail(openFloor());
    ASSERT_TRUE(mesh);
    EXPECT_GT(mesh->stats().polygons, 0);

    // One unit above the floor is still within the default search range: x and z are kept and only
    // the height drops to the surface.
    auto above = mesh->nearestPoint({2, 1, 3});
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->x, 2, 0.01f);
    EXPECT_NEAR(above->y, 0, 0.2f);
    EXPECT_NEAR(above->z, 3, 0.01f);

    // Just past the east edge: pulled back inside by at least the agent radius.
    auto outside = mesh->nearestPoint({10.5f, 0, 0});
    ASSERT_TRUE(outside);
    EXPECT_LE(outside->x, 10 - 0.25f);
    EXPECT_GE(outside->x, 10 - 0.5f);

    EXPECT_FALSE(mesh->nearestPoint({30, 0, 0}));
    // Directly over the floor, but 5 above it, which a search range of 1 cannot reach.
    EXPECT_FALSE(mesh->nearestPoint({0, 5, 0}, {1, 1, 1}));
    EXPECT_FALSE(mesh->nearestPoint({kNaN, 0, 0}));
}

TEST(NavMeshBuild, SixtyBySixtyAreaIsOneConnectedMesh) {
    auto mesh = buildOrFail(Geometry().floor(-30, -30, 30, 30));
    ASSERT_TRUE(mesh);
    // Both ends lie 1 unit inside opposite corners, so a break anywhere across the area would make
    // the path partial or lengthen it. The straight diagonal is about 82.0, and half a unit of
    // detour is allowed.
    auto path = mesh->findPath({-29, 0, -29}, {29, 0, 29});
    ASSERT_TRUE(path);
    EXPECT_FALSE(path->partial);
    EXPECT_NEAR(path->length(), distance({-29, 0, -29}, {29, 0, 29}), 0.5f);
}

TEST(NavMeshBuild, BadInputGivesAnErrorNamingTheFault) {
    struct Case {
        const char* name;
        Geometry geometry;
        NavMeshSettings settings;
        const char* errorMentions;
    };
    // Each of these settings spoils one field and keeps the other defaults, so the error can be
    // pinned to that field.
    NavMeshSettings zeroCell;
    zeroCell.cellSize = 0;
    NavMeshSettings vertical;
    vertical.agentMaxSlope = 90;
    NavMeshSettings nanRadius;
    nanRadius.agentRadius = kNaN;

    Geometry ragged = openFloor();
    // Leaves 5 indices, one short of two triangles.
    ragged.indices.pop_back();
    Geometry outOfRange = openFloor();
    // Index 4 belongs to the second triangle, entries 3 to 5, which the message counts from zero
    // as triangle 1.
    outOfRange.indices[4] = 99;
    Geometry notANumber = openFloor();
    notANumber.vertices[2].y = kNaN;

    // The 0.4 patch fails because the build trims at least 0.25 from an edge, as the snapping test
    // shows, and two such margins already exceed its width.
    const Case cases[] = {
        {"empty", Geometry(), {}, "empty"},
        {"index count not a multiple of 3", ragged, {}, "multiple of 3"},
        {"index past the vertices", outOfRange, {}, "triangle 1 refers to vertex 99"},
        {"vertex not a number", notANumber, {}, "vertex 2"},
        {"walls only", Geometry().wall(0, 0, 5, 0, 3), {}, "nothing is walkable"},
        {"floor wound downwards", Geometry().floor(0, 0, 5, 5, 0, true), {}, "wound"},
        {"patch narrower than an agent", Geometry().floor(0, 0, 0.4f, 0.4f), {}, "large enough"},
        {"too large for one mesh", Geometry().floor(0, 0, 1000, 10), {}, "raise cellSize"},
        {"zero cell size", openFloor(), zeroCell, "cellSize"},
        {"vertical slope limit", openFloor(), vertical, "agentMaxSlope"},
        {"radius not a number", openFloor(), nanRadius, "agentRadius"},
    };
    for (const Case& c : cases) {
        // Names the case in failure output; the checks below are non-fatal, so the remaining cases
        // still run.
        SCOPED_TRACE(c.name);
        NavMeshBuildResult result = c.geometry.build(c.settings);
        EXPECT_FALSE(result.mesh);
        EXPECT_NE(result.error.find(c.errorMentions), std::string::npos) << result.error;
    }
}

TEST(NavMeshPath, CrossesOpenFloorInOneLeg) {
    auto mesh = buildOrFail(openFloor());
    ASSERT_TRUE(mesh);
    auto path = mesh->findPath({-8, 0, -8}, {8, 0, 6});
    ASSERT_TRUE(path);
    EXPECT_FALSE(path->partial);
    // Just the start and the end: nothing on an open floor calls for a bend.
    EXPECT_EQ(path->corners.size(), 2u);
    EXPECT_NEAR(path->length(), distance({-8, 0, -8}, {8, 0, 6}), 0.05f);
    EXPECT_FALSE(mesh->findPath({-8, 0, -8}, {40, 0, 0}));  // the far end is off the mesh
}

TEST(NavMeshPath, BendsAroundTheInnerCornerOfAnLCorridor) {
    auto mesh = buildOrFail(lCorridor());
    ASSERT_TRUE(mesh);
    const Vec3 from{1, 0, 1}, to{9, 0, 9};
    auto path = mesh->findPath(from, to);
    ASSERT_TRUE(path);
    EXPECT_FALSE(path->partial);
    ASSERT_GE(path->corners.size(), 3u);

    // The straight line crosses the missing quarter; walking round the inner corner at (8, 2)
    // costs about 14.6 instead of 11.3.
    EXPECT_GT(path->length(), distance(from, to) + 2.5f);
    // Two legs of about 7.07 that touch the inner corner exactly sum to 14.14. The agent margin
    // pushes the route further out, hence the room above that.
    EXPECT_LT(path->length(), 15.5f);
    for (Vec3 c : path->corners) {
        // A corner that fits neither arm would stand over the missing quarter, where x < 8 and z >
        // 2.
        bool inFirstArm = c.x >= 0 && c.x <= 8.01f && c.z >= 0 && c.z <= 2;
        bool inSecondArm = c.x >= 8 && c.x <= 10 && c.z >= 0 && c.z <= 10;
        EXPECT_TRUE(inFirstArm || inSecondArm) << c.x << ", " << c.z;
    }
}

TEST(NavMeshPath, ToADisconnectedIslandIsPartialAndStopsAtTheNearEdge) {
    auto mesh = buildOrFail(floorWithIsland());
    ASSERT_TRUE(mesh);
    auto path = mesh->findPath({-5, 0, 0}, {15, 0, 0});
    // The target is on the mesh, though cut off, so a path comes back marked partial; a target off
    // the mesh gives no path at all.
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->partial);
    EXPECT_GT(path->corners.back().x, 9);
    EXPECT_LE(path->corners.back().x, 10);
}

// Steps the crowd until `done` holds or `limit` seconds pass; returns the seconds taken.
float runUntil(Crowd& crowd, float limit, const std::function<bool()>& done) {
    // The predicate runs before each update, so a condition that already holds returns 0. It is
    // not asked again once the limit is reached, which is why callers repeat their arrival check
    // afterwards. Tests also use it to sample the agent once per step.
    float t = 0;
    while (t < limit && !done()) {
        crowd.update(kStep);
        t += kStep;
    }
    return t;
}

// Gives each test its own mesh and crowd, so agents and slots do not carry over from one test to
// the next.
class CrowdTest : public ::testing::Test {
protected:
    void SetUp() override {
        mesh_ = buildOrFail(floorWithIsland());
        // A fatal failure here makes the framework skip the test body, which would otherwise use a
        // null crowd_.
        ASSERT_TRUE(mesh_);
        crowd_ = std::make_unique<Crowd>(mesh_, 8);
    }

    // If the crowd refuses, the failure is recorded and a default id returned, which the crowd
    // rejects in later calls.
    AgentId add(Vec3 at, float speed = 1.5f) {
        AgentParams params;
        params.speed = speed;
        auto id = crowd_->addAgent(at, params);
        EXPECT_TRUE(id);
        return id.value_or(AgentId{});
    }

    AgentStatus status(AgentId id) {
        auto s = crowd_->status(id);
        EXPECT_TRUE(s);
        return s.value_or(AgentStatus{});
    }

    // Zero distance alone would not do: an agent with no destination also reports 0, but with the
    // state None.
    bool arrived(AgentId id) {
        AgentStatus s = status(id);
        return s.path == AgentPathState::Complete && s.remainingDistance == 0;
    }

    // Declared before crowd_, so it is released after the crowd that was built on it.
    std::shared_ptr<NavMesh> mesh_;
    std::unique_ptr<Crowd> crowd_;
};

TEST_F(CrowdTest, WalksToItsDestinationAtItsSpeed) {
    const Vec3 from{-8, 0, -8}, to{8, 0, 8};
    AgentId id = add(from);
    ASSERT_TRUE(crowd_->setDestination(id, to));
    // No update has run yet, so the search is still outstanding and the distance unknown, reported
    // as infinity.
    EXPECT_EQ(status(id).path, AgentPathState::Pending);
    EXPECT_TRUE(std::isinf(status(id).remainingDistance));

    float lastRemaining = std::numeric_limits<float>::infinity();
    float fastest = 0;
    float seconds = runUntil(*crowd_, 40, [&] {
        AgentStatus s = status(id);
        fastest = std::max(fastest, s.velocity.length());
        if (s.path == AgentPathState::Complete) {
            // The remaining distance may not grow along the way, apart from a small tolerance.
            EXPECT_LE(s.remainingDistance, lastRemaining + 0.01f);
            lastRemaining = s.remainingDistance;
        }
        return arrived(id);
    });

    const float straight = distance(from, to);
    // The diagonal is about 22.6 units, or 15.1 seconds at 1.5 units a second. Three more seconds
    // are allowed for getting up to speed and slowing down.
    EXPECT_GE(seconds, straight / 1.5f);
    EXPECT_LE(seconds, straight / 1.5f + 3);
    EXPECT_LE(fastest, 1.5f + 0.01f);
    EXPECT_LT(flatDistance(status(id).position, to), 0.1f);
}

TEST_F(CrowdTest, UnusableDestinationLeavesTheAgentRetryingUntilGivenAReachableOne) {
    struct Case {
        const char* name;
        Vec3 target;
        bool accepted;         // what setDestination answers
        AgentPathState state;  // what the agent reports while it cannot get there
    };
    // The island lies on the mesh, so it is accepted and only the route falls short. The other two
    // are refused, yet the refusal still replaces the old destination and shows as Failed.
    const Case cases[] = {
        {"island with no way over", {15, 0, 0}, true, AgentPathState::Partial},
        {"far off the mesh", {0, 0, 100}, false, AgentPathState::Failed},
        {"not a number", {kNaN, 0, 0}, false, AgentPathState::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Under way elsewhere when the unusable destination comes.
        AgentId id = add({0, 0, 0});
        ASSERT_TRUE(crowd_->setDestination(id, {-8, 0, 0}));
        // A predicate that is always false simply lets the whole time pass.
        runUntil(*crowd_, 1, [] { return false; });
        const Vec3 redirectedAt = status(id).position;

        EXPECT_EQ(crowd_->setDestination(id, c.target), c.accepted);
        // Several retry and re-plan periods; once the first search is over the state holds
        // steady through them.
        runUntil(*crowd_, 1, [] { return false; });
        int framesOff = 0;
        runUntil(*crowd_, 10, [&] {
            // Counts the steps spent in another state, so flickering is caught even if the last
            // state is right, and gives one failure instead of hundreds.
            framesOff += status(id).path != c.state;
            return false;
        });
        EXPECT_EQ(framesOff, 0);

        AgentStatus stuck = status(id);
        EXPECT_EQ(stuck.path, c.state);
        EXPECT_TRUE(std::isinf(stuck.remainingDistance));
        if (c.state == AgentPathState::Partial) {
            // After a second the agent is at most 1.5 units west of the origin. Reaching the edge
            // takes under 8 of the 11 seconds since the redirect.
            EXPECT_GT(stuck.position.x, 9);  // went as near as the floor allows
        } else {
            // Stopped where it was, not carried on to the old destination.
            EXPECT_LT(flatDistance(stuck.position, redirectedAt), 0.3f);
        }

        ASSERT_TRUE(crowd_->setDestination(id, {0, 0, 5}));
        runUntil(*crowd_, 20, [&] { return arrived(id); });
        EXPECT_TRUE(arrived(id));
        EXPECT_LT(flatDistance(status(id).position, {0, 0, 5}), 0.1f);
        // Clears the floor, so the next case starts with no other agent in the way.
        crowd_->removeAgent(id);
    }
}

TEST_F(CrowdTest, StaleIdsAreRefusedEvenWhenTheSlotIsReused) {
    AgentId old = add({-5, 0, 0});
    ASSERT_TRUE(crowd_->removeAgent(old));
    AgentId reused = add({5, 0, 0});
    ASSERT_EQ(reused.slot, old.slot);  // the point of the test: same slot, new generation

    // Tries both a removed agent's id and a default one that was never handed out.
    for (AgentId stale : {old, AgentId{}}) {
        EXPECT_FALSE(crowd_->contains(stale));
        EXPECT_FALSE(crowd_->status(stale));
        EXPECT_FALSE(crowd_->setDestination(stale, {0, 0, 0}));
        EXPECT_FALSE(crowd_->setSpeed(stale, 1));
        EXPECT_FALSE(crowd_->stop(stale));
        EXPECT_FALSE(crowd_->warp(stale, {0, 0, 0}));
        EXPECT_FALSE(crowd_->removeAgent(stale));
    }
    // Steps once so that any refused call that had reached the new occupant of the slot would show
    // up as a path or a movement.
    crowd_->update(kStep);
    EXPECT_EQ(crowd_->agentCount(), 1);
    EXPECT_EQ(status(reused).path, AgentPathState::None);
    EXPECT_LT(flatDistance(status(reused).position, {5, 0, 0}), 0.05f);
}

TEST_F(CrowdTest, AddingAndRemovingBetweenUpdatesLeavesOthersWalking) {
    AgentId a = add({-8, 0, -6});
    AgentId b = add({-8, 0, 0});
    AgentId c = add({-8, 0, 6});
    // Sends the three along parallel lanes 6 apart, each 14 units east, so they have no need to
    // avoid one another.
    for (AgentId id : {a, b, c}) crowd_->setDestination(id, status(id).position + Vec3{14, 0, 0});
    runUntil(*crowd_, 2, [] { return false; });

    ASSERT_TRUE(crowd_->removeAgent(b));
    // The newcomer takes b's slot but none of its journey.
    AgentId newcomer = add({0, 0, -3});
    runUntil(*crowd_, 20, [&] { return arrived(a) && arrived(c); });
    EXPECT_TRUE(arrived(a));
    EXPECT_TRUE(arrived(c));
    // Had the removed agent's destination survived in the slot, the newcomer would report a path
    // and walk off.
    EXPECT_EQ(status(newcomer).path, AgentPathState::None);
    EXPECT_LT(flatDistance(status(newcomer).position, {0, 0, -3}), 0.3f);
}

TEST_F(CrowdTest, SpeedZeroHaltsWithoutForgettingAndStopForgets) {
    AgentId id = add({-8, 0, 0});
    ASSERT_TRUE(crowd_->setDestination(id, {8, 0, 0}));
    runUntil(*crowd_, 2, [] { return false; });

    ASSERT_TRUE(crowd_->setSpeed(id, 0));
    // Time to brake, so that the next second measures standing still and not slowing down.
    runUntil(*crowd_, 2, [] { return false; });
    Vec3 halted = status(id).position;
    runUntil(*crowd_, 1, [] { return false; });
    EXPECT_LT(distance(status(id).position, halted), 0.01f);
    EXPECT_EQ(status(id).path, AgentPathState::Complete);
    // At most 3 of the 16 units can be covered in the first 2 seconds, so a kept route still has
    // plenty left.
    EXPECT_GT(status(id).remainingDistance, 5);

    ASSERT_TRUE(crowd_->setSpeed(id, 1.5f));
    runUntil(*crowd_, 20, [&] { return arrived(id); });
    EXPECT_TRUE(arrived(id));

    ASSERT_TRUE(crowd_->setDestination(id, {-8, 0, 0}));
    runUntil(*crowd_, 2, [] { return false; });
    ASSERT_TRUE(crowd_->stop(id));
    runUntil(*crowd_, 2, [] { return false; });
    // Unlike speed zero, stop drops the route: the state returns to None and the distance to 0.
    EXPECT_EQ(status(id).path, AgentPathState::None);
    EXPECT_EQ(status(id).remainingDistance, 0);
    EXPECT_LT(status(id).velocity.length(), 0.01f);
    EXPECT_FALSE(crowd_->setSpeed(id, -1));
    EXPECT_FALSE(crowd_->setSpeed(id, kNaN));
}

TEST_F(CrowdTest, WarpJumpsAndKeepsTheDestination) {
    AgentId id = add({-8, 0, 0});
    ASSERT_TRUE(crowd_->setDestination(id, {8, 0, 0}));
    crowd_->update(kStep);

    // Half a unit above the floor, so the warp also has to snap the agent to the mesh.
    ASSERT_TRUE(crowd_->warp(id, {6, 0.5f, 6}));
    EXPECT_LT(flatDistance(status(id).position, {6, 0, 6}), 0.2f);
    float seconds = runUntil(*crowd_, 20, [&] { return arrived(id); });
    EXPECT_TRUE(arrived(id));
    // From (6, 6) to (8, 0) is about 6.3 units, or 4.2 seconds. Arriving within 3 seconds of that
    // shows that the route was planned afresh from the landing point.
    EXPECT_LT(seconds, distance({6, 0, 6}, {8, 0, 0}) / 1.5f + 3);

    Vec3 before = status(id).position;
    EXPECT_FALSE(crowd_->warp(id, {0, 0, 50}));
    // Exact equality, since a refused warp must not move the agent at all.
    EXPECT_EQ(status(id).position, before);
}

TEST_F(CrowdTest, RefusesAgentsItCannotPlace) {
    EXPECT_FALSE(crowd_->addAgent({0, 0, 50}));
    AgentParams negative;
    negative.speed = -1;
    EXPECT_FALSE(crowd_->addAgent({0, 0, 0}, negative));

    // Fills the crowd at x = -8 to 6, 2 apart. The two refusals above must not have used up a
    // place, or the last of these would fail.
    for (int i = 0; i < 8; ++i) add({float(i * 2 - 8), 0, 0});
    // The spot itself is on open floor, so only the lack of room can explain the refusal.
    EXPECT_FALSE(crowd_->addAgent({0, 0, 5}));  // the crowd holds 8
    EXPECT_EQ(crowd_->agentCount(), 8);
}

}  // namespace
}  // namespace engine
