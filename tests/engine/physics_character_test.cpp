// Behaviour of the walking character: floors, walls, steps, slopes and what it touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics.h"

namespace engine {
namespace {

// Drives a character capsule through small worlds of blocks and checks where it ends up, whether
// it is grounded, which sides collided and which loose bodies it met. The fixture puts a character
// on a floor, and walk() pairs each move() with one world step. Motion is in metres per move, and
// its downward part is what presses the capsule to the ground. The step and slope tests build a
// separate world per case beside the fixture's. Expected positions follow from the radius, height
// and skin width.
constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f;
constexpr float kSkin = 0.01f;
constexpr float kStandingY = kHeight / 2 + kSkin;  // centre height on the floor at y = 0
constexpr uint32_t kPlayerLayer = 8;

// A solid block spanning the box from `low` to `high`.
BodyHandle addBlock(PhysicsWorld& world, Vec3 low, Vec3 high,
                    MotionType motion = MotionType::Static) {
    // The box shape takes half extents around a centre, so the floor from {-20, -1, -20} to {20,
    // 0, 20} becomes half extents {20, 0.5, 20} at {0, -0.5, 0}.
    BodyDesc desc;
    desc.shape = BoxShape{(high - low) * 0.5f};
    desc.pose.position = (low + high) * 0.5f;
    desc.motion = motion;
    return world.createBody(desc);
}

// The test framework builds a new fixture for each test, so blocks added by one test are gone in
// the next.
class CharacterTest : public ::testing::Test {
protected:
    void SetUp() override {
        addBlock(world, {-20, -1, -20}, {20, 0, 20});  // floor, top at y = 0
        CharacterDesc desc;
        desc.radius = kRadius;
        desc.height = kHeight;
        desc.stepOffset = 0.3f;
        desc.skinWidth = kSkin;
        // The position is the capsule's centre, 0.9 + 0.01 = 0.91 above the floor, so the
        // character starts at rest instead of falling or overlapping.
        desc.position = {0, kStandingY, 0};
        desc.layer = kPlayerLayer;
        desc.userData = 42;
        handle = world.createCharacter(desc);
        player = world.character(handle);
        ASSERT_NE(player, nullptr);
    }
    // Walks with `motion` per step for `steps` physics steps.
    void walk(Vec3 motion, int steps) {
        // A failed assertion here only leaves walk(); the calling test goes on with its own
        // checks.
        for (int i = 0; i < steps; ++i) {
            ASSERT_TRUE(player->move(motion));
            world.step(0.02f);
        }
    }
    PhysicsWorld world;
    CharacterHandle handle;
    CharacterController* player = nullptr;
};

TEST_F(CharacterTest, FallsOntoTheFloorAndStandsStill) {
    // From a centre at y = 3, one move of 0.1 m ends about 2 m above the standing height, so
    // nothing may be touched yet.
    world.setPose(player->body(), {{0, 3, 0}, Quat::identity()});
    ASSERT_TRUE(player->move({0, -0.1f, 0}));
    EXPECT_FALSE(player->isGrounded());
    EXPECT_EQ(player->collisionFlags(), kCollidedNone);

    // 50 moves of 0.1 m offer 5 m of descent for the 2 m that remain, so the rest of the motion
    // presses against the floor.
    walk({0, -0.1f, 0}, 50);
    EXPECT_TRUE(player->isGrounded());
    EXPECT_EQ(player->collisionFlags(), kCollidedBelow);
    // Starting at the opposite infinities lets the first sample replace both bounds.
    float low = INFINITY, high = -INFINITY;
    for (int i = 0; i < 100; ++i) {
        walk({0, -0.1f, 0}, 1);
        low = std::min(low, player->position().y);
        high = std::max(high, player->position().y);
        EXPECT_TRUE(player->isGrounded());
    }
    EXPECT_NEAR(low, kStandingY, 0.005f);
    // The height may be 5 mm off, but it must not jitter by more than 0.1 mm between steps while
    // being pushed down.
    EXPECT_LT(high - low, 1e-4f);
}

TEST_F(CharacterTest, JumpStopsAtALowCeilingAndReportsIt) {
    addBlock(world, {-5, 2.2f, -5}, {5, 2.5f, 5});  // ceiling 0.4 m above the head
    walk({0, -0.1f, 0}, 2);
    ASSERT_TRUE(player->move({0, 1.0f, 0}));
    EXPECT_EQ(player->collisionFlags(), kCollidedAbove);
    EXPECT_FALSE(player->isGrounded());
    // The centre stops at 2.2 - 0.9 - 0.01 = 1.29, so only 0.38 m of the 1 m jump is carried out.
    EXPECT_NEAR(player->position().y, 2.2f - kHeight / 2 - kSkin, 0.01f);
}

TEST_F(CharacterTest, WallsStopItAtAnySpeedAndItSlidesAlongThem) {
    addBlock(world, {-10, 0, 2}, {10, 3, 2.2f});  // wall face at z = 2
    const float speeds[] = {0.05f, 0.5f, 3.0f};   // metres per step; the last jumps the wall
    for (float speed : speeds) {
        SCOPED_TRACE(speed);
        // Each speed starts again from the origin; otherwise the later speeds would begin already
        // resting against the wall.
        world.setPose(player->body(), {{0, kStandingY, 0}, Quat::identity()});
        for (int i = 0; i < 300; ++i) {
            walk({0, -0.1f, speed}, 1);
            // Checked after every step, since a check at the end alone would miss a brief dip into
            // the wall. The front of the capsule may reach z = 2, which puts the centre at 1.6 at
            // most.
            ASSERT_LE(player->position().z, 2 - kRadius + 1e-3f);
        }
        EXPECT_NEAR(player->position().z, 2 - kRadius - kSkin, 0.01f);
        EXPECT_TRUE(player->collisionFlags() & kCollidedSides);
        EXPECT_TRUE(player->isGrounded());
    }
    // Walking at the wall at an angle keeps the sideways part of the motion.
    float x = player->position().x;
    // 20 moves of 0.05 m add up to the 1 m expected along x, while the forward part is blocked.
    walk({0.05f, -0.1f, 0.1f}, 20);
    EXPECT_NEAR(player->position().x - x, 1.0f, 0.01f);
    EXPECT_LE(player->position().z, 2 - kRadius);
}

TEST_F(CharacterTest, ClimbsLowStepsButNotTallOnes) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    // The heights lie on both sides of the 0.3 m step offset set below.
    const Case cases[] = {{0.1f, true}, {0.2f, true}, {0.45f, false}, {1.0f, false}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.stepHeight);
        PhysicsWorld level;
        addBlock(level, {-20, -1, -20}, {20, 0, 20});
        addBlock(level, {-5, 0, 2}, {5, tc.stepHeight, 6});
        CharacterDesc desc;
        desc.radius = kRadius;
        desc.height = kHeight;
        desc.stepOffset = 0.3f;
        desc.skinWidth = kSkin;
        desc.position = {0, kStandingY, 0};
        CharacterController& walker = *level.character(level.createCharacter(desc));
        // 100 moves of 0.05 m lead to z = 5, which is on the block (z from 2 to 6) and still 1 m
        // short of its far edge.
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(walker.move({0, -0.1f, 0.05f}));
            level.step(0.02f);
        }
        EXPECT_TRUE(walker.isGrounded());
        if (tc.climbs) {
            EXPECT_NEAR(walker.position().y, tc.stepHeight + kStandingY, 0.01f);
            EXPECT_NEAR(walker.position().z, 5, 0.05f);  // the lip costs a little headway
            // Walking off the far side comes down with the feet on the ground at every step.
            for (int i = 0; i < 40; ++i) {
                // 40 more moves reach about z = 7, past the edge at 6. The 0.2 m step is twice as
                // high as one move goes down, yet contact must not be lost.
                ASSERT_TRUE(walker.move({0, -0.1f, 0.05f}));
                level.step(0.02f);
                EXPECT_TRUE(walker.isGrounded()) << "at z " << walker.position().z;
            }
            EXPECT_NEAR(walker.position().y, kStandingY, 0.01f);
        } else {
            EXPECT_NEAR(walker.position().y, kStandingY, 0.01f);
            EXPECT_LE(walker.position().z, 2 - kRadius + 1e-3f);
        }
    }
}

TEST_F(CharacterTest, WalksUpGentleSlopesAndIsHeldBackBySteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    };
    const Case cases[] = {{20, true}, {35, true}, {60, false}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.degrees);
        PhysicsWorld level;
        addBlock(level, {-20, -1, -20}, {20, 0, 20});
        // A slab tilted about X so that its top rises towards +Z, starting at z = 2.
        float a = tc.degrees * kDegToRad;
        BodyDesc ramp;
        ramp.shape = BoxShape{{5, 0.5f, 4}};
        ramp.pose.rotation = Quat::angleAxis(-tc.degrees, Vec3::right());
        // Places the slab so that the lower edge of its top face lies at y = 0, z = 2 and the
        // walker meets no lip. The turned offset from the centre to that edge is (0.5 cos a - 4
        // sin a, -4 cos a - 0.5 sin a) in y and z, and the position cancels it. At 20 degrees the
        // centre is near y = 0.90, z = 5.93.
        ramp.pose.position = {0, 4 * std::sin(a) - 0.5f * std::cos(a),
                              2 + 4 * std::cos(a) + 0.5f * std::sin(a)};
        level.createBody(ramp);
        CharacterDesc desc;
        desc.position = {0, desc.height / 2 + desc.skinWidth, 0};
        CharacterController& walker = *level.character(level.createCharacter(desc));
        // 150 moves of 0.05 m are 7.5 m, of which 5.5 m lie beyond the foot of the ramp. At 20
        // degrees that could gain about 2 m of height, so the 1 m asked for leaves room for lost
        // headway.
        for (int i = 0; i < 150; ++i) {
            ASSERT_TRUE(walker.move({0, -0.1f, 0.05f}));
            level.step(0.02f);
        }
        if (tc.climbs) {
            EXPECT_GT(walker.position().y, desc.position.y + 1.0f);
            EXPECT_TRUE(walker.isGrounded());
        } else {
            EXPECT_LT(walker.position().y, desc.position.y + 0.3f);
        }
    }
}

TEST_F(CharacterTest, ReportsTheLooseBodiesItRunsInto) {
    BodyHandle crate = addBlock(world, {-0.3f, 0, 1}, {0.3f, 0.6f, 1.6f}, MotionType::Dynamic);
    world.step(0.02f);
    std::optional<CharacterContact> contact;
    // Stops at the first contact so that the crate is examined as it was met. With a radius of 0.4
    // the near face at z = 1 is reached after about 12 of the 30 steps.
    for (int i = 0; i < 30 && !contact; ++i) {
        walk({0, -0.1f, 0.05f}, 1);
        for (const CharacterContact& c : player->touchedBodies())
            if (c.body == crate) contact = c;
    }
    ASSERT_TRUE(contact);
    EXPECT_FALSE(contact->below);
    // The normal points from the crate back towards the character, against the walking direction.
    EXPECT_LT(contact->normal.z, -0.9f);
    EXPECT_NEAR(contact->point.z, 1, 0.02f);
    // The capsule blocks the crate but does not shove it; pushing is the game's impulse.
    EXPECT_NEAR(world.pose(crate)->position.z, 1.3f, 1e-3f);
    ASSERT_TRUE(world.applyImpulse(crate, {0, 0, 2}, contact->point));
    for (int i = 0; i < 25; ++i) world.step(0.02f);
    EXPECT_GT(world.pose(crate)->position.z, 1.5f);
}

TEST_F(CharacterTest, CapsuleIsABodyOnItsLayerAndRecoversFromBeingPutInsideAWall) {
    std::optional<RayHit> hit = world.raycast({0, 1, -3}, {0, 0, 1}, 10, layerBit(kPlayerLayer));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->body, player->body());
    EXPECT_EQ(hit->userData, 42u);
    // The same ray with only the player's layer removed finds nothing, because the floor lies
    // below its height of 1 m.
    EXPECT_FALSE(world.raycast({0, 1, -3}, {0, 0, 1}, 10, kAllLayers & ~layerBit(kPlayerLayer)));

    // Teleported a little into a wall, the first move pushes the capsule out.
    addBlock(world, {-10, 0, 2}, {10, 3, 2.2f});
    // With the centre at z = 1.8 the front reaches 2.2, which is 0.2 m into the wall.
    world.setPose(player->body(), {{0, kStandingY, 1.8f}, Quat::identity()});
    walk({0, -0.1f, 0.05f}, 2);
    EXPECT_LE(player->position().z, 2 - kRadius + 1e-3f);
    EXPECT_TRUE(player->isGrounded());
}

TEST_F(CharacterTest, BadInputIsRefused) {
    // Being a constant expression, it can be read in the lambdas below without a capture.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    Vec3 before = player->position();
    EXPECT_FALSE(player->move({kNaN, 0, 0}));
    EXPECT_EQ(player->position(), before);
    ASSERT_TRUE(world.setEnabled(player->body(), false));
    EXPECT_FALSE(player->move({0, 0, 1}));
    // Enabled again so that the refusals below come from ownership and not from the disabled
    // state.
    ASSERT_TRUE(world.setEnabled(player->body(), true));

    // The capsule belongs to the character: the world will not destroy or free it directly.
    EXPECT_FALSE(world.destroyBody(player->body()));
    EXPECT_FALSE(world.setKinematic(player->body(), false));

    // Changes one field of a default description, so each refusal can be traced to that value.
    auto with = [](auto change) {
        CharacterDesc desc;
        change(desc);
        return desc;
    };
    const CharacterDesc bad[] = {
        with([](CharacterDesc& d) { d.radius = 0; }),
        with([](CharacterDesc& d) { d.height = 0.5f; }),
        with([](CharacterDesc& d) { d.stepOffset = -0.1f; }),
        with([](CharacterDesc& d) { d.slopeLimit = 90; }),
        with([](CharacterDesc& d) { d.skinWidth = 0; }),
        with([](CharacterDesc& d) { d.position.x = kNaN; }),
        with([](CharacterDesc& d) { d.layer = 40; }),
    };
    for (const CharacterDesc& desc : bad) {
        std::string error;
        EXPECT_FALSE(world.createCharacter(desc, &error));
        EXPECT_FALSE(error.empty());
    }

    // The body handle is taken first because the controller pointer must not be used once the
    // character is destroyed.
    BodyHandle capsule = player->body();
    ASSERT_TRUE(world.destroyCharacter(handle));
    EXPECT_FALSE(world.character(handle));
    EXPECT_FALSE(world.isValid(capsule));
    EXPECT_FALSE(world.destroyCharacter(handle));
}

}  // namespace
}  // namespace engine
