// The walking player: running by how far the joystick is pushed, the freeze flags, footsteps by
// the ground's tag, and pushing loose boxes.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/recording_audio.h"
#include "game/town/first_person_controller.h"
#include "test_support.h"

using namespace engine;
using game::FirstPersonController;

namespace {

// Grass for z < 5, an untagged floor beyond; a loose box off to the side at x = 3.
const char* kLevel = R"({"scene": "Walk", "objects": [
  {"name": "Grass", "tag": "grass", "position": [0, -0.5, 0], "components": [{"type": "Collider", "size": [20, 1, 10]}]},
  {"name": "Concrete", "position": [0, -0.5, 15], "components": [{"type": "Collider", "size": [20, 1, 20]}]},
  {"name": "Crate", "position": [3, 0.25, 2], "components": [{"type": "Collider", "size": [0.5, 0.5, 0.5]}, {"type": "Rigidbody", "mass": 1}]},
  {"name": "Hand", "components": [{"type": "Animator"}]},
  {"name": "Sensitivity", "components": [{"type": "Slider", "value": 1}]},
  {"name": "Player", "tag": "Player", "position": [0, 0.02, 0], "components": [
     {"type": "CharacterCollider"}, {"type": "AudioSource"},
     {"type": "FirstPersonController", "m_MouseLook": "/Player/Head", "legPosition": "/Player/Leg",
      "handAnimator": "/Hand",
      "m_GrassFootstepSounds": ["footsteps/grass_1", "footsteps/grass_2", "footsteps/grass_3", "footsteps/grass_4"],
      "m_AsphaltFootstepSounds": ["footsteps/asphalt_1", "footsteps/asphalt_2"],
      "m_LandSound": "footsteps/land", "m_JumpSound": "footsteps/jump"}],
   "children": [
     {"name": "Head", "position": [0, 1.6, 0], "components": [{"type": "MouseLook", "sensivitySlider": "/Sensitivity"}]},
     {"name": "Leg", "position": [0, 0.1, 0]}]}
]})";

// Drives a player through a small level by setting input axes and running time, then checks
// position, rotation, the hand's animator flag and the recorded sounds. SetUp loads the level,
// finds the player and lets it settle; tests then change input or flags and run on. Axes keep
// their value until set again, so a test that needs the player at rest has to zero them. The
// mouseStuck flag is static and outlives each engine, so it is cleared both before and after a
// test.
class WalkingPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FirstPersonController::mouseStuck = false;
        ASSERT_TRUE(test::loadScene(engine, kLevel));
        player = engine.findPath("/Player");
        controller = player->getComponent<FirstPersonController>();
        test::run(engine, 0.3f);  // settle on the ground
    }
    void TearDown() override { FirstPersonController::mouseStuck = false; }

    Vec3 position() const { return player->transform().position(); }
    bool handRuns() const {
        return engine.findPath("/Hand")->getComponent<Animator>()->getBool("run");
    }
    // Counts by the start of the clip name, so grass_1 to grass_4 all count for "grass" while the
    // landing and jump sounds do not.
    int footsteps(const std::string& ground) const {
        int n = 0;
        for (const auto& play : engine.recordedAudio().plays())
            if (play.clip.starts_with("footsteps/" + ground + "_")) ++n;
        return n;
    }

    test::TempEngine env;
    // A reference into env, which has to stay declared above it so that it is built first.
    Engine& engine = env.engine();
    GameObject* player = nullptr;
    FirstPersonController* controller = nullptr;
};

// The limit itself still walks: 0.7 gives the walking pace and 0.71 the running one.
TEST_F(WalkingPlayerTest, RunsOnlyWhenTheJoystickIsPushedBeyondSevenTenths) {
    struct Case {
        float vertical;
        bool runs;
    };
    for (Case c : {Case{0.7f, false}, Case{0.71f, true}, Case{0.3f, false}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.vertical);
        // Back to the same spot, so a case does not start where the previous one ended. The short
        // run lets the player settle before its start is measured.
        player->transform().setPosition({0, 0.02f, 0});
        test::run(engine, 0.1f);
        engine.input().setAxis("Vertical", c.vertical);
        const float startZ = position().z;
        test::run(engine, 1);
        EXPECT_EQ(controller->m_IsWalking, !c.runs);
        EXPECT_EQ(handRuns(), c.runs);
        // The joystick's push is direction only: the pace is the walk or the run speed.
        const float expected = c.runs ? controller->m_RunSpeed : controller->m_WalkSpeed;
        // A push of 0.3 has to cover the full walking distance of one second, not three tenths of
        // it.
        EXPECT_NEAR(position().z - startZ, expected, 0.15f);
        // Released here, or the player would already be moving while the next case settles.
        engine.input().setAxis("Vertical", 0);
    }
}

TEST_F(WalkingPlayerTest, StuckHoldsTheBodyStillAndTheHandFromRunning) {
    controller->stuck = true;
    const Vec3 before = position();
    engine.input().setAxis("Vertical", 1);
    engine.input().setAxis("Horizontal", 1);
    // Drops what was played while settling, so the count below covers the held second alone.
    engine.recordedAudio().clear();
    test::run(engine, 1);
    test::expectNear(position(), before, 1e-3f);
    EXPECT_FALSE(handRuns());
    EXPECT_EQ(footsteps("grass"), 0);

    // The axes are still pushed, so clearing the flag is enough to set off again. Vertical is 1,
    // beyond the running limit, so the hand runs too.
    controller->stuck = false;
    test::run(engine, 0.5f);
    EXPECT_GT(position().z, before.z + 0.5f);
    EXPECT_TRUE(handRuns());
}

TEST_F(WalkingPlayerTest, MouseStuckAndZeroSensitivityBothFreezeLooking) {
    struct Case {
        const char* name;
        bool mouseStuck;
        float sensitivity;
        bool turns;
    };
    const Case cases[] = {
        {"free", false, 1, true},
        {"mouseStuck", true, 1, false},
        {"sensitivity 0", false, 0, false},
    };
    auto* slider = engine.findPath("/Sensitivity")->getComponent<Slider>();
    GameObject* head = engine.findPath("/Player/Head");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FirstPersonController::mouseStuck = c.mouseStuck;
        slider->setValue(c.sensitivity);
        const Quat body = player->transform().rotation();
        // The head is a child of the body, so its local rotation is taken; a turn of the body then
        // does not count as a tilt of the head.
        const Quat camera = head->transform().localRotation();
        engine.input().setAxis("MX", 1);
        engine.input().setAxis("MY", 1);
        test::run(engine, 0.5f);
        engine.input().setAxis("MX", 0);
        engine.input().setAxis("MY", 0);
        // MX turns the body and MY tilts the head, and each is checked against its own start. The
        // half degree leaves room for rounding; at 4 degrees a second the head tilts about 2 in
        // this time.
        EXPECT_EQ(Quat::angle(body, player->transform().rotation()) > 0.5f, c.turns);
        EXPECT_EQ(Quat::angle(camera, head->transform().localRotation()) > 0.5f, c.turns);
    }
    // Clearing the flag gives looking back at once.
    FirstPersonController::mouseStuck = false;
    // The last case left the slider at 0, which would hold the view still even with the flag
    // cleared.
    slider->setValue(1);
    const Quat body = player->transform().rotation();
    engine.input().setAxis("MX", 1);
    engine.step(1.0f / 60);
    EXPECT_GT(Quat::angle(body, player->transform().rotation()), 0.01f);
}

TEST_F(WalkingPlayerTest, LookingUpAndDownStopsAtTheLimits) {
    GameObject* head = engine.findPath("/Player/Head");
    engine.input().setAxis("MY", 1);
    // Unlimited, this would come to 120 degrees; the view has to stop at 90, facing straight up.
    test::run(engine, 30);  // 4 degrees a second for half a minute: far past straight up
    EXPECT_NEAR(Quat::angle(Quat::identity(), head->transform().localRotation()), 90, 0.5f);
    test::expectNear(head->transform().forward(), {0, 1, 0}, 0.01f);
}

TEST_F(WalkingPlayerTest, FootstepsFollowTheGroundAndStopOnAnUntaggedFloor) {
    engine.recordedAudio().clear();
    // A push of 0.5 stays under the running limit, so the steps come at the walking rhythm, about
    // five in 2.5 s.
    engine.input().setAxis("Vertical", 0.5f);
    test::run(engine, 2.5f);  // on the grass, at the walking pace
    const int onGrass = footsteps("grass");
    EXPECT_GE(onGrass, 4);
    EXPECT_LE(onGrass, 6);  // about one every half second
    // Starts empty, so the first clip has nothing to match.
    std::string previous;
    for (const auto& play : engine.recordedAudio().plays()) {
        if (!play.clip.starts_with("footsteps/grass_")) continue;
        EXPECT_NE(play.clip, previous) << "the same clip twice in a row";
        previous = play.clip;
    }

    test::run(engine, 2.5f);  // over the edge at z = 5 onto the untagged floor
    // Makes sure the player is well past the edge at z = 5; otherwise the silence checked next
    // would prove nothing.
    ASSERT_GT(position().z, 6);
    const int atEdge = footsteps("grass");
    test::run(engine, 2);
    EXPECT_EQ(footsteps("grass"), atEdge);
    // The total equals the grass steps, so no asphalt, landing or other sound was played since the
    // clear either.
    EXPECT_EQ(engine.recordedAudio().plays().size(), static_cast<size_t>(atEdge));
}

// With one clip the rule against repeating the last one cannot hold, so the same clip has to play
// again. In 1.5 s about three steps are due, and two are enough here.
TEST_F(WalkingPlayerTest, AGroundWithASingleClipPlaysIt) {
    controller->m_GrassFootstepSounds.resize(1);  // grass_1 only
    engine.recordedAudio().clear();
    engine.input().setAxis("Vertical", 0.5f);
    test::run(engine, 1.5f);
    EXPECT_GE(engine.recordedAudio().count("footsteps/grass_1"), 2);
}

TEST_F(WalkingPlayerTest, WalkingIntoALooseBoxPushesIt) {
    GameObject* crate = engine.findPath("/Crate");
    const Vec3 before = crate->transform().position();
    // In line with the crate and 1.5 short of its centre at z = 2, so walking forward runs
    // straight into it.
    player->transform().setPosition({3, 0.02f, 0.5f});
    engine.input().setAxis("Vertical", 1);
    test::run(engine, 2);
    EXPECT_GT(crate->transform().position().z, before.z + 0.3f);
    EXPECT_LT(position().z, crate->transform().position().z);  // pushed, not walked through
}

TEST_F(WalkingPlayerTest, WalkLevelLoadsAndThePlayerStandsInIt) {
    std::string error;
    ASSERT_TRUE(engine.loadScene("test/WalkLevel", &error)) << error;
    // Switched on before the run, so that lines logged during it can be searched below.
    engine.log().setEnabled(true);
    test::run(engine, 1);
    // Found by its tag in the scene just loaded; the fixture's player pointer was taken from the
    // first level.
    GameObject* walker = engine.findWithTag("Player");
    ASSERT_TRUE(walker);
    auto* capsule = walker->getComponent<CharacterCollider>();
    ASSERT_TRUE(capsule);
    EXPECT_TRUE(capsule->isGrounded());
    for (const auto& line : engine.log().lines())
        EXPECT_EQ(line.find("no physics body"), std::string::npos) << line;
}

}  // namespace
