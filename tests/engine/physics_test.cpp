// Behaviour of the physics world: bodies, queries, triggers and refusal of bad input.
#include "engine/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Checks the physics world directly, without scenes or components: bodies are created from
// descriptions, stepped at a fixed rate, and then read back through handles, casts and trigger
// events. The small helpers build box descriptions and turn seconds into steps. Casts answer from
// the current state, while trigger events belong to the latest step and have to be read before the
// next one. Refused input shows up as an empty or false result, and a refused description also
// fills in a reason.
constexpr float kDt = 0.02f;
// Stands for any broken number. NaN compares false with everything, so a range check written the
// wrong way round would let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

BodyDesc box(Vec3 centre, Vec3 halfExtents, MotionType motion = MotionType::Static,
             uint32_t layer = 0) {
    BodyDesc desc;
    desc.shape = BoxShape{halfExtents};
    desc.pose.position = centre;
    desc.motion = motion;
    desc.layer = layer;
    return desc;
}

// A 40 x 40 m floor whose top is at y = 0.
BodyHandle addFloor(PhysicsWorld& world) {
    // The half height of 0.5 around a centre at -0.5 puts the top at exactly y = 0, so a resting
    // body's height equals its own half extent.
    return world.createBody(box({0, -0.5f, 0}, {20, 0.5f, 20}));
}

void stepFor(PhysicsWorld& world, float seconds) {
    // Rounds to the nearest step because a float division such as 0.3 / 0.02 can land just under
    // 15, and plain truncation would then drop a step.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i) world.step(kDt);
}

// --- Ray and sphere casts ---

// Three 1 m cubes along +Z: a at z=2 (layer 1), b at z=4 (layer 2), c at z=6 (layer 1).
class CastTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The user data values differ from each other and from 0, which the case table below uses
        // to mean no hit.
        a = add({0, 0, 2}, 1, 101);
        b = add({0, 0, 4}, 2, 102);
        c = add({0, 0, 6}, 1, 103);
    }
    BodyHandle add(Vec3 centre, uint32_t layer, uint64_t userData) {
        BodyDesc desc = box(centre, {0.5f, 0.5f, 0.5f}, MotionType::Static, layer);
        desc.userData = userData;
        return world.createBody(desc);
    }
    PhysicsWorld world;
    BodyHandle a, b, c;
};

TEST_F(CastTest, RayStopsAtTheFirstBodyOnItsLayersWithinItsLength) {
    struct Case {
        const char* name;
        uint32_t mask;
        float maxDistance;
        uint64_t expectedUserData;  // 0: no hit
        float expectedDistance;
    };
    // Each cube is 1 m deep, so the faces met are at 2 - 0.5 = 1.5 and 4 - 0.5 = 3.5. The limits
    // 1.4 and 3.4 stop the ray 0.1 m before them.
    const Case cases[] = {
        {"nearest on layer 1", layerBit(1), 10, 101, 1.5f},
        {"skips layer 1 when asked for layer 2", layerBit(2), 10, 102, 3.5f},
        {"both layers: the nearer", layerBit(1) | layerBit(2), 10, 101, 1.5f},
        {"no body on layer 3", layerBit(3), 10, 0, 0},
        {"layer 2 body beyond the ray", layerBit(2), 3.4f, 0, 0},
        {"everything beyond the ray", kAllLayers, 1.4f, 0, 0},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The direction has length 5 on purpose: distances must still come out in metres, so
        // neither the limit nor the result may scale with it.
        std::optional<RayHit> hit = world.raycast({0, 0, 0}, {0, 0, 5}, tc.maxDistance, tc.mask);
        if (tc.expectedUserData == 0) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->userData, tc.expectedUserData);
        // The cube at z = 6 is not expected in any row, so two handles are enough.
        EXPECT_EQ(hit->body, tc.expectedUserData == 101 ? a : b);
        EXPECT_NEAR(hit->distance, tc.expectedDistance, 1e-3f);
        EXPECT_NEAR(hit->point.z, tc.expectedDistance, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    }
}

TEST_F(CastTest, DisabledTriggerAndIgnoredBodiesAreSkipped) {
    ASSERT_TRUE(world.setEnabled(a, false));
    std::optional<RayHit> hit = world.raycast({0, 0, 0}, {0, 0, 1}, 10, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, b);
    // The sphere cast has to honour the disabled state too: on layer 1 only the cube at z = 6 is
    // left.
    EXPECT_EQ(world.sphereCast({0, 0, 0}, 0.2f, {0, 0, 1}, 10, layerBit(1))->body, c);

    ASSERT_TRUE(world.setEnabled(a, true));
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 10, kAllLayers)->body, a);
    // The options say whether triggers count and which body to pass over; ignoring the first cube
    // exposes the second.
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 10, kAllLayers, {false, a})->body, b);

    // Placed at z = 1, before all the cubes, so it would be the first hit whenever triggers are
    // counted.
    BodyDesc zone = box({0, 0, 1}, {0.2f, 0.2f, 0.2f});
    zone.trigger = true;
    BodyHandle trigger = world.createBody(zone);
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 10, kAllLayers)->body, a);
    EXPECT_EQ(world.raycast({0, 0, 0}, {0, 0, 1}, 10, kAllLayers, {true, {}})->body, trigger);
}

TEST_F(CastTest, SphereCastHitsWhatAThinRayMisses) {
    // 0.7 m to the side, the ray passes the cubes; a sphere of radius 0.3 clips them.
    EXPECT_FALSE(world.raycast({0.7f, 0, 0}, {0, 0, 1}, 10, kAllLayers));
    // The sphere reaches from x = 0.4 to 1.0 and overlaps the cube's side at 0.5 by 0.1 m, enough
    // to be stopped.
    std::optional<RayHit> hit = world.sphereCast({0.7f, 0, 0}, 0.3f, {0, 0, 1}, 10, kAllLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, a);
    // The sphere meets the cube's edge at x = 0.5 with its centre 0.224 before the face; Bullet
    // rounds box edges by its collision margin (0.04), which brings that forward a little.
    EXPECT_NEAR(hit->distance, 1.5f - std::sqrt(0.3f * 0.3f - 0.2f * 0.2f), 0.03f);
    // The layer mask applies here as well, so the sphere passes the first cube and stops at the
    // second.
    EXPECT_EQ(world.sphereCast({0.7f, 0, 0}, 0.3f, {0, 0, 1}, 10, layerBit(2))->body, b);
    EXPECT_FALSE(world.sphereCast({0.7f, 0, 0}, 0.3f, {0, 0, 1}, 10, layerBit(3)));
}

TEST_F(CastTest, MalformedCastsReturnNothing) {
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float distance, radius;
    };
    const Case cases[] = {
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 10, 0.2f},
        {"NaN origin", {kNaN, 0, 0}, {0, 0, 1}, 10, 0.2f},
        {"NaN direction", {0, 0, 0}, {0, kNaN, 1}, 10, 0.2f},
        {"negative distance", {0, 0, 0}, {0, 0, 1}, -1, 0.2f},
        {"infinite distance", {0, 0, 0}, {0, 0, 1}, INFINITY, 0.2f},
        {"zero radius", {0, 0, 0}, {0, 0, 1}, 10, 0},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The row with zero radius is a well-formed ray that would hit the first cube, so only the
        // sphere cast is tried with it.
        if (tc.radius > 0) {
            EXPECT_FALSE(world.raycast(tc.origin, tc.direction, tc.distance, kAllLayers));
        }
        EXPECT_FALSE(world.sphereCast(tc.origin, tc.radius, tc.direction, tc.distance, kAllLayers));
    }
}

// --- Bodies ---

TEST(PhysicsBodyTest, DynamicBoxFallsAndComesToRestOnTheFloor) {
    PhysicsWorld world;
    addFloor(world);
    BodyHandle crate = world.createBody(box({0, 3, 0}, {0.25f, 0.25f, 0.25f}, MotionType::Dynamic));
    // Two checks early in the fall, so that a box merely placed on the floor could not pass the
    // test.
    stepFor(world, 0.3f);
    EXPECT_LT(world.pose(crate)->position.y, 2.7f);
    EXPECT_LT(world.linearVelocity(crate)->y, -1.0f);

    stepFor(world, 3);
    // At rest the centre is one half extent, 0.25, above the floor, and the speed must have died
    // down.
    EXPECT_NEAR(world.pose(crate)->position.y, 0.25f, 0.02f);
    EXPECT_LT(world.linearVelocity(crate)->length(), 0.01f);
}

TEST(PhysicsBodyTest, KinematicBodyFollowsSetPosesAndFallsWhenMadeDynamic) {
    PhysicsWorld world;
    addFloor(world);
    BodyHandle paper =
        world.createBody(box({0, 1, 0}, {0.1f, 0.01f, 0.15f}, MotionType::Kinematic));
    for (int i = 0; i < 50; ++i) {
        // Moves and turns it together; the last of the 50 poses is at x = 0.02 * 49 = 0.98, turned
        // by 98 degrees.
        Pose held{{0.02f * i, 1.5f, 0}, Quat::angleAxis(2.0f * i, Vec3::up())};
        ASSERT_TRUE(world.setPose(paper, held));
        world.step(kDt);
        // Read after the step, so the body must sit at the pose it was given, neither lagging
        // behind nor pulled down by gravity.
        Pose now = *world.pose(paper);
        EXPECT_NEAR(distance(now.position, held.position), 0, 1e-5f);
        EXPECT_NEAR(Quat::angle(now.rotation, held.rotation), 0, 0.1f);
    }
    EXPECT_EQ(world.motionType(paper), MotionType::Kinematic);

    ASSERT_TRUE(world.setKinematic(paper, false));
    EXPECT_EQ(world.motionType(paper), MotionType::Dynamic);
    stepFor(world, 2);
    // The sheet is 0.02 thick, so lying flat puts its centre at 0.01.
    EXPECT_NEAR(world.pose(paper)->position.y, 0.01f, 0.02f);
    EXPECT_NEAR(world.pose(paper)->position.x, 0.98f, 0.05f);  // dropped, not thrown
}

TEST(PhysicsBodyTest, ImpulseAndVelocityMoveABoxAndGravityCanBeSwitchedOff) {
    PhysicsWorld world;
    addFloor(world);
    BodyDesc desc = box({0, 0.25f, 0}, {0.25f, 0.25f, 0.25f}, MotionType::Dynamic);
    desc.mass = 2;
    BodyHandle crate = world.createBody(desc);
    stepFor(world, 1);  // settled, possibly asleep

    // Applied at the centre of mass, so the whole impulse goes into straight motion and 6 / 2
    // gives exactly 3 m/s.
    ASSERT_TRUE(world.applyImpulse(crate, {6, 0, 0}, world.pose(crate)->position));
    EXPECT_NEAR(world.linearVelocity(crate)->x, 3, 1e-3f);  // impulse / mass
    stepFor(world, 0.5f);
    // Shows that the impulse also wakes a body that had come to rest; a changed velocity alone
    // would not prove that it moves.
    EXPECT_GT(world.pose(crate)->position.x, 0.3f);

    // Kept 5 m to the side so that the sliding crate does not touch it.
    BodyHandle balloon = world.createBody(box({5, 2, 0}, {0.2f, 0.2f, 0.2f}, MotionType::Dynamic));
    ASSERT_TRUE(world.setGravityEnabled(balloon, false));
    ASSERT_TRUE(world.setLinearVelocity(balloon, {0, 0, 1}));
    stepFor(world, 1);
    EXPECT_NEAR(world.pose(balloon)->position.y, 2, 1e-3f);
    // One second at 1 m/s must cover a full metre, so there is next to no damping on the way.
    EXPECT_NEAR(world.pose(balloon)->position.z, 1, 0.02f);
    ASSERT_TRUE(world.setGravityEnabled(balloon, true));
    stepFor(world, 0.3f);
    EXPECT_LT(world.pose(balloon)->position.y, 1.7f);
}

TEST(PhysicsBodyTest, StaticBodiesRefuseMotionChangesAndVelocities) {
    PhysicsWorld world;
    BodyHandle wall = world.createBody(box({0, 0, 0}, {1, 1, 1}));
    // The kind of a static body is fixed at creation, so the switch to kinematic is refused rather
    // than quietly applied.
    EXPECT_FALSE(world.setKinematic(wall, true));
    EXPECT_FALSE(world.setLinearVelocity(wall, {1, 0, 0}));
    EXPECT_FALSE(world.applyImpulse(wall, {1, 0, 0}, {0, 0, 0}));
    EXPECT_EQ(world.motionType(wall), MotionType::Static);
    // A static body may still be placed, and queries see it at its new place.
    ASSERT_TRUE(world.setPose(wall, {{0, 0, 10}, Quat::identity()}));
    // No step lies between placing and casting. The box has a half depth of 1, so its face is at
    // 10 - 1 = 9.
    EXPECT_NEAR(world.raycast({0, 0, 0}, {0, 0, 1}, 20, kAllLayers)->distance, 9, 1e-3f);
}

TEST(PhysicsBodyTest, StaleHandlesAreIgnored) {
    PhysicsWorld world;
    BodyHandle old = world.createBody(box({0, 0, 0}, {1, 1, 1}, MotionType::Dynamic));
    ASSERT_TRUE(world.destroyBody(old));
    // The freed slot is reused by the next body; the old handle must not reach it.
    BodyHandle fresh = world.createBody(box({0, 5, 0}, {1, 1, 1}, MotionType::Dynamic));
    // If the slot were not reused, the checks below would pass without testing anything.
    ASSERT_EQ(fresh.index, old.index);
    // The index is the same, so the handles must differ in their other part, which is how the
    // world tells an old handle from the current one.
    ASSERT_NE(fresh, old);

    EXPECT_FALSE(world.isValid(old));
    EXPECT_FALSE(world.destroyBody(old));
    EXPECT_FALSE(world.setEnabled(old, false));
    EXPECT_FALSE(world.setKinematic(old, true));
    EXPECT_FALSE(world.setGravityEnabled(old, false));
    EXPECT_FALSE(world.setPose(old, {{1, 1, 1}, Quat::identity()}));
    EXPECT_FALSE(world.setLinearVelocity(old, {1, 0, 0}));
    EXPECT_FALSE(world.applyImpulse(old, {1, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(world.pose(old));
    EXPECT_FALSE(world.linearVelocity(old));
    EXPECT_FALSE(world.userData(old));
    // Default handles, and one for an index that was not handed out, must be refused just like a
    // stale one.
    EXPECT_FALSE(world.pose(BodyHandle{}));
    EXPECT_FALSE(world.character(CharacterHandle{}));
    EXPECT_FALSE(world.vehicle(VehicleHandle{7, 3}));

    // Had any of the refused calls reached the slot, the new body would have been moved, disabled
    // or made kinematic.
    EXPECT_EQ(world.pose(fresh)->position, (Vec3{0, 5, 0}));
    EXPECT_EQ(world.motionType(fresh), MotionType::Dynamic);
    EXPECT_EQ(world.isEnabled(fresh), true);
}

TEST(PhysicsBodyTest, BadDescriptionsAreRefusedWithAReason) {
    auto withShape = [](ShapeDesc shape) {
        BodyDesc desc;
        desc.shape = std::move(shape);
        return desc;
    };
    auto dynamic = [](BodyDesc desc) {
        desc.motion = MotionType::Dynamic;
        return desc;
    };
    BodyDesc nanPose;
    nanPose.pose.position.y = kNaN;
    BodyDesc zeroRotation;
    // A quaternion of length zero describes no rotation and cannot be normalised.
    zeroRotation.pose.rotation = {0, 0, 0, 0};
    BodyDesc badLayer;
    // Layers are bits of a 32-bit mask, so 31 is the highest that fits.
    badLayer.layer = 32;
    BodyDesc massless = dynamic({});
    massless.mass = 0;
    // Three vertices in one valid triangle; the faulty meshes below are derived from it.
    MeshShape triangle{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}};
    MeshShape badIndex = triangle;
    // Vertices are numbered 0 to 2, so 3 is one past the end. The expected reason, "index 2",
    // names the place in the index list and not the value found there.
    badIndex.indices[2] = 3;

    struct Case {
        const char* name;
        BodyDesc desc;
        const char* reason;
    };
    // The reason is a word the message must contain, so that a refusal for some other cause does
    // not pass. The capsule, for example, needs a height of 1.0 for two caps of radius 0.5 and is
    // given 0.8, and the compound's faulty box is named by its position, counted from 0.
    const Case cases[] = {
        {"flat box", withShape(BoxShape{{1, 0, 1}}), "box"},
        {"negative sphere", withShape(SphereShape{-1}), "sphere"},
        {"NaN sphere", withShape(SphereShape{kNaN}), "sphere"},
        {"capsule shorter than its caps", withShape(CapsuleShape{0.5f, 0.8f}), "capsule"},
        {"mesh index out of range", withShape(badIndex), "index 2"},
        {"mesh with a partial triangle", withShape(MeshShape{triangle.vertices, {0, 1}}), "mesh"},
        {"moving mesh", dynamic(withShape(triangle)), "static"},
        {"empty compound", withShape(CompoundShape{}), "compound"},
        {"compound with a flat box", withShape(CompoundShape{{{{1, 1, 1}, {}}, {{1, 1, -1}, {}}}}),
         "box 1"},
        {"NaN position", nanPose, "pose"},
        {"zero rotation", zeroRotation, "pose"},
        {"layer 32", badLayer, "layer"},
        {"massless dynamic", massless, "mass"},
    };
    PhysicsWorld world;
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        std::string error;
        EXPECT_FALSE(world.createBody(tc.desc, &error));
        EXPECT_NE(error.find(tc.reason), std::string::npos) << error;
    }
    EXPECT_TRUE(world.createBody(withShape(triangle)));  // the fixture itself is sound

    // A sound dynamic body takes the bad arguments, so a refusal can only come from the argument
    // itself.
    BodyHandle good = world.createBody(box({0, 0, 0}, {1, 1, 1}, MotionType::Dynamic));
    EXPECT_FALSE(world.setPose(good, {{kNaN, 0, 0}, Quat::identity()}));
    EXPECT_FALSE(world.applyImpulse(good, {kNaN, 0, 0}, {0, 0, 0}));
    EXPECT_FALSE(world.setGravity({0, kNaN, 0}));
    EXPECT_FALSE(world.step(0));
    EXPECT_FALSE(world.step(kNaN));
    // Exact equality holds because the refused steps must not advance the world at all; a single
    // real step would have let the body fall.
    EXPECT_EQ(world.pose(good)->position, (Vec3{0, 0, 0}));
}

TEST(PhysicsBodyTest, LevelMeshAndCompoundBodiesCollide) {
    PhysicsWorld world;
    // A 20 x 20 m floor of two triangles at y = 0, wound either way: rays hit both sides.
    BodyDesc floor;
    // The two triangles share the diagonal from corner 0 to corner 2 and together fill the square.
    floor.shape =
        MeshShape{{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 1, 2, 0, 2, 3}};
    world.createBody(floor);
    BodyDesc table;
    table.shape = CompoundShape{{{{0.5f, 0.05f, 0.5f}, {{0, 0.5f, 0}, {}}},      // top
                                 {{0.05f, 0.25f, 0.05f}, {{0, 0.2f, 0}, {}}}}};  // leg
    // The lowest point, the leg's foot, is at 0.2 - 0.25 = -0.05 from the origin, so the table
    // starts 0.95 m above the mesh and has to drop onto it.
    table.pose.position = {0, 1, 0};
    table.motion = MotionType::Dynamic;
    BodyHandle body = world.createBody(table);
    stepFor(world, 2);
    // The leg's foot (0.05 below the body origin) stands on the mesh.
    EXPECT_NEAR(world.pose(body)->position.y, 0.05f, 0.03f);
    // Cast at x = z = 3, clear of the table, whose top reaches only 0.5 m from its centre.
    EXPECT_NEAR(world.raycast({3, 1, 3}, {0, -1, 0}, 5, kAllLayers)->distance, 1, 1e-3f);
    EXPECT_NEAR(world.raycast({3, -1, 3}, {0, 1, 0}, 5, kAllLayers)->distance, 1, 1e-3f);
}

// --- Triggers ---

class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        BodyDesc desc = box({0, 0, 5}, {1, 1, 1});
        desc.trigger = true;
        desc.userData = 7;
        zone = world.createBody(desc);
        // The visitor is kinematic, so it stays where moveTo() puts it. Starting 5 m away, it does
        // not overlap the zone before a test moves it there.
        BodyDesc mover = box({0, 0, 0}, {0.25f, 0.25f, 0.25f}, MotionType::Kinematic);
        mover.userData = 9;
        visitor = world.createBody(mover);
    }
    // Moves the visitor to z and steps once; returns the events of that step.
    std::vector<TriggerEvent> moveTo(float z) {
        world.setPose(visitor, {{0, 0, z}, Quat::identity()});
        world.step(kDt);
        // Returned by value, so the caller's list stays as it is when the next step replaces the
        // world's events.
        return world.triggerEvents();
    }
    PhysicsWorld world;
    BodyHandle zone, visitor;
};

TEST_F(TriggerTest, EnterAndExitAreEachReportedOnce) {
    std::vector<TriggerEvent> all;
    std::vector<int> stepsWithEvents;
    // Walks from z = 0 to 10 in steps of 0.1, so the step number is ten times the position.
    for (int i = 0; i <= 100; ++i) {
        for (const TriggerEvent& e : moveTo(0.1f * i)) {
            all.push_back(e);
            stepsWithEvents.push_back(i);
        }
    }
    // Being inside for some 25 steps must not add events, so the whole walk yields exactly one
    // pair.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].kind, TriggerEvent::Kind::Enter);
    EXPECT_EQ(all[1].kind, TriggerEvent::Kind::Exit);
    for (const TriggerEvent& e : all) {
        EXPECT_EQ(e.trigger, zone);
        EXPECT_EQ(e.other, visitor);
        EXPECT_EQ(e.triggerUserData, 7u);
        EXPECT_EQ(e.otherUserData, 9u);
    }
    // The zone spans z 4..6 and the visitor is 0.5 deep: in from z 3.8, out past z 6.2.
    EXPECT_NEAR(stepsWithEvents[0], 38, 1);
    // Contact ends at 5 + 1 + 0.25 = 6.25, so the first step clear of the zone is number 63, at z
    // = 6.3.
    EXPECT_NEAR(stepsWithEvents[1], 63, 1);
}

TEST_F(TriggerTest, DisablingOrDestroyingAVisitorInsideEndsTheOverlap) {
    ASSERT_EQ(moveTo(5).size(), 1u);
    ASSERT_TRUE(world.setEnabled(visitor, false));
    // The visitor has not left by moving; disabling it ends the overlap, and the next step reports
    // the exit.
    std::vector<TriggerEvent> events = moveTo(5);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, TriggerEvent::Kind::Exit);
    // The exit must not be repeated while the visitor stays disabled at the same place.
    EXPECT_TRUE(moveTo(5).empty());

    ASSERT_TRUE(world.setEnabled(visitor, true));
    // Enabled again inside the zone, it counts as a new entry.
    ASSERT_EQ(moveTo(5).size(), 1u);
    ASSERT_TRUE(world.destroyBody(visitor));
    // Steps directly, because moveTo() would need the body that has just been destroyed.
    world.step(kDt);
    ASSERT_EQ(world.triggerEvents().size(), 1u);
    EXPECT_EQ(world.triggerEvents()[0].kind, TriggerEvent::Kind::Exit);
    // The event still carries the user data of the destroyed body, so a listener can tell who left
    // although the handle no longer leads to anything.
    EXPECT_EQ(world.triggerEvents()[0].otherUserData, 9u);
}

TEST_F(TriggerTest, TriggersDoNotStopFallingBodies) {
    BodyHandle crate = world.createBody(box({0, 3, 5}, {0.2f, 0.2f, 0.2f}, MotionType::Dynamic));
    bool entered = false;
    for (int i = 0; i < 60; ++i) {
        world.step(kDt);
        // Read after each step, since the entry appears only in the events of the step in which it
        // happens.
        for (const TriggerEvent& e : world.triggerEvents())
            entered |= e.kind == TriggerEvent::Kind::Enter && e.other == crate;
    }
    EXPECT_TRUE(entered);
    // The zone's underside is at y = -1 and this world has no floor, so being below -2 means the
    // crate fell all the way through.
    EXPECT_LT(world.pose(crate)->position.y, -2);
}

}  // namespace
}  // namespace engine
