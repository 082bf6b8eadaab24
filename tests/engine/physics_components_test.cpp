// Physics as scene components: rays and their layers, triggers, kinematic bodies that follow
// their parents, the character's capsule, wheels, and a fresh world per scene.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics_scene.h"
#include "test_support.h"

using namespace engine;

namespace {

// Counts trigger hooks, naming the other object of the last one.
class TriggerProbe : public Behaviour {
public:
    int enters = 0;
    int exits = 0;
    std::string lastOther;
    // Registers no fields, so a scene can only name this component; the counters start at zero and
    // are read directly by the tests.
    static void describe(TypeBuilder<TriggerProbe>&) {}
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        // Keeps a copy of the name, so it can be compared after the call without holding on to the
        // other object. The exit hook overwrites the same string, so after a full pass it names
        // the object that left.
        lastOther = other.gameObject().name();
    }
    void OnTriggerExit(Collider& other) override {
        ++exits;
        lastOther = other.gameObject().name();
    }
};
ENGINE_COMPONENT(TriggerProbe);

// Moves its character at a constant velocity every physics step.
class Walker : public Behaviour {
public:
    Vec3 velocity;
    // The field name is the key used in scene JSON, so a scene can give the velocity itself, as
    // the doorway scene does; other tests set the member directly.
    static void describe(TypeBuilder<Walker>& t) { t.field("velocity", &Walker::velocity); }
    void FixedUpdate() override {
        // Turns metres per second into the displacement that move() takes: 2 m/s over a 0.02 s
        // step is 0.04 m. The character collider must sit on the same object, and gravity is not
        // added here, so callers include a downward part in the velocity.
        getComponent<CharacterCollider>()->move(velocity * time().deltaTime);
    }
};
ENGINE_COMPONENT(Walker);

class PhysicsComponentsTest : public ::testing::Test {
protected:
    GameObject* find(const char* path) { return engine.findPath(path); }
    // Fetched anew for each query, so no test holds on to the service across a scene load.
    PhysicsScene& physics() { return engine.service<PhysicsScene>(); }

    // Must stay above the reference below: members are initialised in declaration order, and the
    // reference is taken from this object.
    test::TempEngine env;
    Engine& engine = env.engine();
};

// A floor and, along +Z from the origin, walls on layers 8, 9 and 8 again, plus a trigger.
const char* kRayScene = R"({"scene": "Rays", "objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [40, 1, 40]}]},
  {"name": "Sensor", "position": [0, 1, 1], "components": [{"type": "Collider", "isTrigger": true}]},
  {"name": "Near", "layer": 8, "position": [0, 1, 3], "components": [{"type": "Collider", "size": [4, 2, 0.2]}]},
  {"name": "Middle", "layer": 9, "position": [0, 1, 5], "components": [{"type": "Collider", "size": [4, 2, 0.2]}]},
  {"name": "Far", "layer": 8, "position": [0, 1, 12], "components": [{"type": "Collider", "size": [4, 2, 0.2]}]}
]})";

TEST_F(PhysicsComponentsTest, RayStopsAtFirstColliderOnItsLayersWithinItsLength) {
    ASSERT_TRUE(test::loadScene(engine, kRayScene));
    struct Case {
        const char* name;
        uint32_t mask;
        float length;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    // Distances run to the near face: the walls are 0.2 thick, so the one centred at z = 3 is hit
    // at 2.9 and the one at 5 at 4.9. The 2.5 and 3 long rays end before the wall their mask
    // allows.
    const Case cases[] = {
        {"first of two layers", layerBit(8) | layerBit(9), 20, "Near", 2.9f},
        {"skips a layer not in the mask", layerBit(9), 20, "Middle", 4.9f},
        {"stops short of the first wall", layerBit(8), 2.5f, nullptr, 0},
        {"beyond the length of the desk ray", layerBit(9), 3, nullptr, 0},
        {"a layer nobody is on", layerBit(10), 100, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = physics().raycast({0, 1, 0}, {0, 0, 1}, c.length, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        // The hit reports its object separately from the hit itself, so both are checked before
        // the name is read.
        ASSERT_TRUE(hit->object);
        EXPECT_EQ(hit->object->name(), c.expected);
        // The collider reported must be the one on the object reported, not merely some collider
        // nearby.
        EXPECT_EQ(hit->collider.get(), hit->object->getComponent<Collider>());
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        test::expectNear(hit->normal, {0, 0, -1}, 1e-3f);
    }
    // The trigger on the way is not solid; asked for, it is the first hit.
    auto sensed = physics().raycast({0, 1, 0}, {0, 0, 1}, 20, kAllLayers, {true, nullptr});
    ASSERT_TRUE(sensed && sensed->object);
    EXPECT_EQ(sensed->object->name(), "Sensor");
}

TEST_F(PhysicsComponentsTest, DisabledOrMovedCollidersAreSeenWhereTheyAre) {
    ASSERT_TRUE(test::loadScene(engine, kRayScene));
    // Packs name and distance into one string, with the distance in rounded tenths: a hit on the
    // near wall at 2.9 becomes "Near@29", and no hit becomes "none".
    auto nameHit = [&] {
        auto hit = physics().raycast({0, 1, 0}, {0, 0, 1}, 20, layerBit(8));
        return hit && hit->object
                   ? hit->object->name() + "@" + std::to_string(std::lround(hit->distance * 10))
                   : std::string("none");
    };
    EXPECT_EQ(nameHit(), "Near@29");
    // Switching off the collider alone is enough, and the next ray sees it without a step in
    // between. The middle wall is on layer 9, outside the mask, so the ray goes on to 12 - 0.1 =
    // 11.9.
    find("/Near")->getComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(nameHit(), "Far@119");
    // Deactivating the whole object takes its collider out of queries as well.
    find("/Far")->setActive(false);
    EXPECT_EQ(nameHit(), "none");
    find("/Near")->getComponent<Collider>()->setEnabled(true);
    find("/Near")->transform().setPosition({0, 1, 7});
    engine.step(0.02f);  // static geometry follows its transform at the physics step
    // The wall moved to z = 7, so its near face is at 6.9.
    EXPECT_EQ(nameHit(), "Near@69");
}

// A kinematic mover walked through a static trigger by its transform.
const char* kTriggerScene = R"({"scene": "Triggers", "objects": [
  {"name": "Zone", "position": [0, 0, 5], "components": [{"type": "Collider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "TriggerProbe"}]},
  {"name": "Mover", "position": [0, 0, 0], "components": [{"type": "Collider", "size": [0.5, 0.5, 0.5]},
     {"type": "Rigidbody", "isKinematic": true}, {"type": "TriggerProbe"}]}
]})";

TEST_F(PhysicsComponentsTest, TriggerCallsEnterOnceOnBothObjectsAndExitOnLeaving) {
    ASSERT_TRUE(test::loadScene(engine, kTriggerScene));
    auto* zone = find("/Zone")->getComponent<TriggerProbe>();
    auto* mover = find("/Mover")->getComponent<TriggerProbe>();
    // The zone covers z from 4 to 6 and the mover reaches only 0.25 from the origin, so these
    // steps must not produce an entry.
    test::run(engine, 0.2f);
    EXPECT_EQ(zone->enters, 0);

    find("/Mover")->transform().setPosition({0, 0, 5});
    test::run(engine, 0.5f);  // staying inside for many steps is still one entry
    EXPECT_EQ(zone->enters, 1);
    // Both sides hold a probe, so each hook must arrive on the trigger's object and on the
    // visitor's, each naming the other.
    EXPECT_EQ(mover->enters, 1);
    EXPECT_EQ(zone->lastOther, "Mover");
    EXPECT_EQ(mover->lastOther, "Zone");
    EXPECT_EQ(zone->exits, 0);

    // At z = 9 the mover is well clear of the zone's far side at 6, so the overlap ends in one
    // jump.
    find("/Mover")->transform().setPosition({0, 0, 9});
    test::run(engine, 0.2f);
    EXPECT_EQ(zone->exits, 1);
    EXPECT_EQ(mover->exits, 1);
    // Leaving must not be counted as another entry.
    EXPECT_EQ(zone->enters, 1);
}

TEST_F(PhysicsComponentsTest, KinematicChildFollowsItsHandAndFallsWhenLetGo) {
    ASSERT_TRUE(test::loadScene(engine, R"({"scene": "Desk", "objects": [
      {"name": "Table", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [10, 1, 10]}]},
      {"name": "Hand", "position": [0, 1, 0], "children": [
        {"name": "Passport", "components": [{"type": "Collider", "size": [0.2, 0.02, 0.3]},
                                             {"type": "Rigidbody", "isKinematic": true}]}]}
    ]})"));
    GameObject* hand = find("/Hand");
    GameObject* passport = find("/Hand/Passport");
    // The hand moves 0.05 per step and ends at x = 1.5. Only the parent is moved, and the step
    // after each move gives the child's body the chance to follow.
    for (int i = 1; i <= 30; ++i) {
        hand->transform().setPosition({0.05f * i, 1, 0});
        engine.step(0.02f);
    }
    test::expectNear(passport->transform().position(), {1.5f, 1, 0});
    // The body went along: a ray from below meets it under the hand.
    auto hit = physics().raycast({1.5f, 0.5f, 0}, {0, 1, 0}, 1, kAllLayers);
    ASSERT_TRUE(hit && hit->object);
    EXPECT_EQ(hit->object->name(), "Passport");

    // Detached before it is made dynamic, so the hand's transform no longer carries it while it
    // falls. The checks below also need the world position to survive the change of parent.
    passport->setParent(nullptr);
    passport->getComponent<Rigidbody>()->isKinematic = false;
    test::run(engine, 1.5f);
    // The passport is 0.02 thick, so lying flat on the table top at y = 0 puts its centre at 0.01.
    EXPECT_NEAR(passport->transform().position().y, 0.01f, 0.01f);  // lying on the table
    // The hand was moving at 0.05 / 0.02 = 2.5 m/s, and none of that speed may carry over into the
    // fall.
    EXPECT_NEAR(passport->transform().position().x, 1.5f, 0.01f);
}

// A floor, a wall ahead at z = 3 and a 0.2 high step to the right at x >= 2.
const char* kWalkScene = R"({"scene": "Walk", "objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [20, 1, 20]}]},
  {"name": "Wall", "position": [0, 1.5, 3], "components": [{"type": "Collider", "size": [20, 3, 0.2]}]},
  {"name": "Step", "position": [4, 0.1, 0], "components": [{"type": "Collider", "size": [4, 0.2, 5.6]}]},
  {"name": "Player", "tag": "Player", "position": [0, 0.05, 0], "components": [{"type": "CharacterCollider"}, {"type": "Walker"}]}
]})";

TEST_F(PhysicsComponentsTest, CharacterStandsOnFloorIsStoppedByWallAndClimbsStep) {
    ASSERT_TRUE(test::loadScene(engine, kWalkScene));
    GameObject* player = find("/Player");
    auto* walker = player->getComponent<Walker>();
    auto* capsule = player->getComponent<CharacterCollider>();

    walker->velocity = {0, -2, 0};
    test::run(engine, 0.5f);
    EXPECT_TRUE(capsule->isGrounded());
    // The object's transform is at the character's feet, not at the capsule's centre, so standing
    // on the floor means y = 0.
    EXPECT_NEAR(player->transform().position().y, 0, 0.02f);

    walker->velocity = {0, -2, 2};  // into the wall for far longer than it takes to reach it
    test::run(engine, 3);
    const float wallFace = 3 - 0.1f;
    // The radius is added because the transform is on the capsule's axis while the wall stops its
    // front. The face is half the 0.2 thickness before z = 3, at 2.9.
    EXPECT_LE(player->transform().position().z + capsule->radius, wallFace + 1e-3f);
    // The lower bound shows that the character really walked up to the wall and did not get stuck
    // on the way.
    EXPECT_GT(player->transform().position().z, 2.3f);
    EXPECT_TRUE(capsule->collisionFlags() & kCollidedSides);

    // Sets off from beside the wall, where z is still within the step's half depth of 2.8. Two
    // seconds at 2 m/s lead to about x = 4, the middle of a step that spans 2 to 6.
    walker->velocity = {2, -2, 0};  // onto the step
    test::run(engine, 2);
    EXPECT_GT(player->transform().position().x, 3);
    EXPECT_NEAR(player->transform().position().y, 0.2f, 0.02f);
    EXPECT_TRUE(capsule->isGrounded());
}

TEST_F(PhysicsComponentsTest, CharacterEntersTriggersAsThePlayersCollider) {
    ASSERT_TRUE(test::loadScene(engine, R"({"scene": "Door", "objects": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [20, 1, 20]}]},
      {"name": "Doorway", "position": [0, 1, 2], "components": [{"type": "Collider", "isTrigger": true, "size": [2, 2, 0.5]}, {"type": "TriggerProbe"}]},
      {"name": "Player", "tag": "Player", "position": [0, 0.05, 0], "components": [{"type": "CharacterCollider"}, {"type": "Walker", "velocity": [0, -1, 1.5]}]}
    ]})"));
    // Two seconds at 1.5 m/s are 3 m, while the doorway spans z from 1.75 to 2.25, so the run
    // covers both the entry and the exit.
    test::run(engine, 2);
    auto* doorway = find("/Doorway")->getComponent<TriggerProbe>();
    EXPECT_EQ(doorway->enters, 1);
    EXPECT_EQ(doorway->lastOther, "Player");
    EXPECT_EQ(doorway->exits, 1);  // walked on through
}

TEST_F(PhysicsComponentsTest, WheelsDriveTheCarAndReportTheirPose) {
    ASSERT_TRUE(test::loadScene(engine, R"({"scene": "Car", "objects": [
      {"name": "Road", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [200, 1, 200]}]},
      {"name": "Car", "position": [0, 0.9, 0], "components": [{"type": "Collider", "size": [1.6, 0.8, 4]}, {"type": "Rigidbody", "mass": 1000}],
       "children": [
         {"name": "FL", "position": [-0.8, -0.2, 1.3], "components": [{"type": "WheelCollider"}]},
         {"name": "FR", "position": [0.8, -0.2, 1.3], "components": [{"type": "WheelCollider"}]},
         {"name": "RL", "position": [-0.8, -0.2, -1.3], "components": [{"type": "WheelCollider"}]},
         {"name": "RR", "position": [0.8, -0.2, -1.3], "components": [{"type": "WheelCollider"}]}]}
    ]})"));
    test::run(engine, 1);  // settle on the springs
    GameObject* car = find("/Car");
    // Copied once the car has settled, so the distance driven is measured from rest and not from
    // the spawn point.
    const Vec3 parked = car->transform().position();
    auto* rearLeft = find("/Car/RL")->getComponent<WheelCollider>();
    EXPECT_TRUE(rearLeft->isGrounded());
    Vec3 wheelAt;
    Quat wheelTurn;
    // Fills both arguments with the wheel's pose in the world, which includes the travel of its
    // spring.
    rearLeft->getWorldPose(wheelAt, wheelTurn);
    EXPECT_NEAR(wheelAt.y, 0.35f, 0.05f);  // the wheel's centre, one radius above the road

    // Only the rear pair gets torque; the front wheels roll along freely.
    for (const char* wheel : {"/Car/RL", "/Car/RR"})
        find(wheel)->getComponent<WheelCollider>()->motorTorque = 400;
    test::run(engine, 2);
    // Forward is +Z, and the car must both have covered ground and still be moving when the time
    // is up.
    EXPECT_GT(car->transform().position().z, parked.z + 1);
    EXPECT_GT(car->getComponent<Rigidbody>()->velocity().z, 0.5f);
}

TEST_F(PhysicsComponentsTest, EachSceneGetsAFreshWorldAndKeptObjectsComeAlong) {
    // Loads a scene with walls first, so that a world carried over into the empty scene would give
    // itself away below.
    ASSERT_TRUE(test::loadScene(engine, kRayScene));
    GameObject* kept = engine.createObject("Kept");
    kept->transform().setPosition({0, 1, 2});
    kept->addComponent<Collider>();
    engine.keepAcrossLoads(kept);
    ASSERT_TRUE(test::loadScene(engine, R"({"scene": "Empty", "objects": []})"));
    auto hit = physics().raycast({0, 1, 0}, {0, 0, 1}, 20, kAllLayers);
    ASSERT_TRUE(hit && hit->object);
    EXPECT_EQ(hit->object->name(), "Kept");
    // Starts just past the kept object and looks along the line where the old walls stood at z =
    // 3, 5 and 12. A hit would mean that bodies of the previous scene had survived.
    EXPECT_FALSE(physics().raycast({0, 1, 2.6f}, {0, 0, 1}, 20, kAllLayers).has_value());
}

TEST_F(PhysicsComponentsTest, ShapesThatCannotBeBuiltAreLoggedWithTheObject) {
    // Both shapes are well formed as scene data but have no volume to build: the mesh has no
    // children to take boxes from, and the other box has zero height.
    ASSERT_TRUE(test::loadScene(engine, R"({"scene": "Bad", "objects": [
      {"name": "Level", "components": [{"type": "Collider", "shape": "Mesh"}]},
      {"name": "Flat", "components": [{"type": "Collider", "size": [1, 0, 1]}]}
    ]})"));
    engine.step(0.02f);
    // Joined into one string so that the messages may appear in any order among other log lines;
    // the whole log is printed when one is absent.
    std::string log;
    for (const auto& line : engine.log().lines()) log += line + "\n";
    EXPECT_NE(log.find("/Level: Collider has no physics body"), std::string::npos) << log;
    EXPECT_NE(log.find("/Flat: Collider has no physics body"), std::string::npos) << log;
}

TEST_F(PhysicsComponentsTest, MeshColliderTakesItsChildBoxes) {
    ASSERT_TRUE(test::loadScene(engine, R"({"scene": "Level", "objects": [
      {"name": "Level", "position": [0, 0, 10], "components": [{"type": "Collider", "shape": "Mesh"}], "children": [
        {"name": "Block", "position": [2, 0, 0], "scale": [1, 4, 1]}]}
    ]})"));
    auto hit = physics().raycast({2, 1, 0}, {0, 0, 1}, 20, kAllLayers);
    ASSERT_TRUE(hit && hit->object);
    // The block has no collider of its own, so the hit belongs to the parent that gathered it. Its
    // local x = 2 and the parent's z = 10 add up, and half its depth of 1 puts the face at 9.5.
    EXPECT_EQ(hit->object->name(), "Level");
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    // The block covers x from 1.5 to 2.5, so a ray at x = 0 passes it. A single box around parent
    // and child together would be hit here.
    EXPECT_FALSE(physics().raycast({0, 1, 0}, {0, 0, 1}, 20, kAllLayers).has_value());
}

}  // namespace
