// The car: the engine's torque bands, fuel and the fuel light, the brakes and the handbrake,
// getting in and out with their timings, start attempts, and an empty tank.
#include <gtest/gtest.h>

#include "engine/recording_audio.h"
#include "engine/render.h"
#include "game/town/enter_car_script.h"
#include "game/town/first_person_controller.h"
#include "game/town/rear_wheel_drive.h"
#include "game/town/simple_car_controller.h"
#include "test_support.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60;

// Works on the car of the travel scene, parked with its handbrake on. Tests either seat the driver
// by hand to read the dashboard at chosen values, or go through the door script and let its
// timings run.
class CarTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(env.engine().loadScene("test/Travel", &error)) << error;
        test::run(env.engine(), 2);  // settled and parked
        car = env.engine().findPath("/Car");
        drive = car->getComponent<RearWheelDrive>();
        door = car->getComponent<EnterCarScript>();
        controller = car->getComponent<SimpleCarController>();
        player = env.engine().findPath("/Player")->getComponent<FirstPersonController>();
    }
    engine::Input& input() { return env.engine().input(); }
    void frames(int n) { test::run(env.engine(), n * kFrame); }
    // One frame with the button held, then one with it released.
    void press(const char* button) {
        input().setButton(button, true);
        frames(1);
        input().setButton(button, false);
        frames(1);
    }
    // The dashboard as a driver with the engine running sees it, without the body moving or
    // the speed following it, so that speeds and fuel can be set by hand.
    void seatWithEngineRunning() {
        // Skips the door and the start attempts by setting their results directly. The handbrake
        // is left as it was, which is on.
        controller->setEnabled(false);
        drive->launch = true;
        drive->carStart = true;
        drive->ignition = true;
        frames(1);
    }
    int played(const char* clip) { return env.engine().recordedAudio().count(clip); }
    std::vector<float> brakes() {
        std::vector<float> b;
        for (auto& w : drive->wheels) b.push_back(w->brakeTorque);
        return b;
    }
    // Exact comparison works here because the torque is either 0 or the constant itself, never a
    // sum.
    bool allBrakes(float value) {
        for (float b : brakes())
            if (b != value) return false;
        return true;
    }
    bool shown(const char* path) { return env.engine().findPath(path)->activeInHierarchy(); }
    // Leaves the driver seated with the engine off. The wait is a little longer than the
    // animation, so isEnter is set on return.
    void getIn() {
        door->Interact();
        door->accessCar = true;
        test::run(env.engine(), EnterCarScript::kAnimationSeconds + 0.1f);
    }

    test::TempEngine env;
    engine::GameObject* car = nullptr;
    RearWheelDrive* drive = nullptr;
    EnterCarScript* door = nullptr;
    SimpleCarController* controller = nullptr;
    FirstPersonController* player = nullptr;
};

// Below 9 the full torque is 3300, from 9 up to but not including 23 it is 800, and from 23 on it
// is 300. The gas axis scales it, sign included: speed 23 with half gas gives 300 * 0.5 = 150, and
// full reverse at rest gives -3300.
TEST_F(CarTest, TorqueFallsInBandsAsSpeedRises) {
    seatWithEngineRunning();
    struct Case {
        float speed, gas, fuel;
        float torque;
    };
    const Case cases[] = {
        {0, 1, 50, 3300},    {8.9f, 1, 50, 3300}, {9, 1, 50, 800},
        {22.9f, 1, 50, 800}, {23, 1, 50, 300},    {80, 1, 50, 300},
        {0, -1, 50, -3300},  {23, 0.5f, 50, 150}, {0, 1, 0, 0},  // an empty tank gives nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " gas " << c.gas);
        drive->speed = c.speed;
        drive->fuel = c.fuel;
        input().setAxis("gas", c.gas);
        frames(1);
        EXPECT_FLOAT_EQ(drive->torque, c.torque);
        // The wheels are told apart by their place on the car: a negative local z is the rear, a
        // positive one the front.
        for (auto& w : drive->wheels)  // the rear wheels drive, the front ones do not
            EXPECT_FLOAT_EQ(w->motorTorque, w->transform().localPosition().z < 0 ? c.torque : 0);
    }
    // The gas axis is still at 1 and the tank is filled again, so the engine being off is the one
    // reason left for no torque.
    drive->carStart = false;
    drive->fuel = 50;
    frames(1);
    EXPECT_FLOAT_EQ(drive->torque, 0);

    // The axis is scaled by 30 degrees: -0.5 gives -15. Steering needs no running engine, and it
    // turns the front wheels only.
    input().setAxis("carHorizontal", -0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(drive->angle, -15);
    for (auto& w : drive->wheels)
        EXPECT_FLOAT_EQ(w->steerAngle, w->transform().localPosition().z > 0 ? -15 : 0);
}

TEST_F(CarTest, FuelBurnsSlowlyUpToTenKmhAndFasterAbove) {
    seatWithEngineRunning();
    struct Case {
        float speed, fuelPerSecond, gaugePerSecond;
    };
    for (const Case& c : {Case{10, 0.075f, 0.105f}, Case{10.5f, 0.1875f, 0.2625f}}) {
        SCOPED_TRACE(c.speed);
        // Both are reset for each case, since the fuel and the gauge's count run down separately.
        drive->fuel = drive->fuelCount = 80;
        drive->speed = c.speed;
        // Sixty frames make one second, so the rates in the table can be subtracted as they are.
        frames(60);
        EXPECT_NEAR(drive->fuel, 80 - c.fuelPerSecond, 1e-3f);
        EXPECT_NEAR(drive->fuelCount, 80 - c.gaugePerSecond, 1e-3f);
    }
    // With the engine off nothing burns and the needle falls back to rest.
    drive->carStart = drive->ignition = false;
    const float fuel = drive->fuel;
    frames(120);
    EXPECT_FLOAT_EQ(drive->fuel, fuel);
    EXPECT_FLOAT_EQ(drive->zRot, 40);
}

TEST_F(CarTest, FuelLightByWhatIsLeft) {
    seatWithEngineRunning();
    // Frames still run at time scale 0 and the light is still updated, but no time passes in them,
    // so values right at a limit stay exact.
    env.engine().setTimeScale(0);  // no burning while the light is read
    struct Case {
        float fuel;
        const char* light;
    };
    const Case cases[] = {{100, "car/fuel_normal"},   {35.5f, "car/fuel_normal"},
                          {35, "car/fuel_red"},       {34.9f, "car/fuel_yellow"},
                          {20.1f, "car/fuel_yellow"}, {20, "car/fuel_red"},
                          {3, "car/fuel_red"}};
    auto* light = env.engine().findPath("/Car/Dash/Panel/FuelLight")->getComponent<engine::Image>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fuel);
        drive->fuel = c.fuel;
        frames(1);
        EXPECT_EQ(light->image, c.light);
    }
    // The last case left the tank at 3, where the light is red, so the change to normal comes from
    // the engine being off and not from the fuel.
    drive->carStart = drive->ignition = false;
    frames(1);
    EXPECT_EQ(light->image, "car/fuel_normal");  // engine off: the light is out
}

// The wheels are braked when either the brake or the handbrake asks for it. The test tries each
// alone and both together, and checks that the handbrake cannot be worked again right after a
// change.
TEST_F(CarTest, BrakeAndHandbrake) {
    seatWithEngineRunning();
    ASSERT_TRUE(drive->handbrake);
    EXPECT_TRUE(allBrakes(RearWheelDrive::kBrakeTorque));
    EXPECT_TRUE(shown("/Car/Dash/Panel/HandbrakeOn"));

    // Letting go of the brake while the handbrake is on leaves the wheels braked.
    press("brake");
    EXPECT_TRUE(allBrakes(RearWheelDrive::kBrakeTorque));

    press("handbrake");
    EXPECT_FALSE(drive->handbrake);
    EXPECT_TRUE(allBrakes(0));
    EXPECT_TRUE(shown("/Car/Dash/Panel/HandbrakeOff"));
    EXPECT_EQ(played("car/handbrakeRelease"), 1);
    press("handbrake");  // within a second: ignored
    EXPECT_FALSE(drive->handbrake);
    EXPECT_EQ(played("car/handbrake"), 0);

    // With the handbrake off the brake holds the wheels only as long as the button is down.
    input().setButton("brake", true);
    frames(1);
    EXPECT_TRUE(allBrakes(RearWheelDrive::kBrakeTorque));
    input().setButton("brake", false);
    frames(1);
    EXPECT_TRUE(allBrakes(0));

    // Lets the handbrake's waiting time run out, so that the next press is accepted.
    test::run(env.engine(), 1);
    press("handbrake");
    EXPECT_TRUE(drive->handbrake);
    EXPECT_EQ(played("car/handbrake"), 1);
    EXPECT_TRUE(allBrakes(RearWheelDrive::kBrakeTorque));
}

// The view, the player's collider and the car's body change over inside Interact, before any frame
// has run. The seat, the car's own camera and the key hand follow when the animation ends.
TEST_F(CarTest, GettingInHandsTheViewToTheCar) {
    auto* playerCamera = env.engine().findPath("/Player/Head")->getComponent<engine::Camera>();
    door->Interact();
    door->accessCar = true;
    EXPECT_TRUE(player->stuck);
    EXPECT_FALSE(playerCamera->enabled());
    EXPECT_TRUE(shown("/Car/Rig/AnimCamera"));
    EXPECT_FALSE(
        env.engine().findPath("/Player")->getComponent<engine::CharacterCollider>()->enabled());
    // The body is released so that the car can move; getting out freezes it again once it is
    // parked.
    EXPECT_FALSE(car->getComponent<engine::Rigidbody>()->isKinematic);

    test::run(env.engine(), 2.5f);
    EXPECT_FALSE(door->isEnter);  // halfway through the animation
    EXPECT_EQ(played("car/openDoor"), 1);
    // Together with the first wait this makes 5.3 s, just past the end of the animation.
    test::run(env.engine(), 2.8f);
    EXPECT_TRUE(door->isEnter && door->march && drive->launch);
    EXPECT_EQ(played("car/closeDoor"), 1);
    EXPECT_FALSE(shown("/Car/Rig/AnimCamera"));
    EXPECT_EQ(engine::Camera::active(env.engine()),
              env.engine().findPath("/Car/CarCamera")->getComponent<engine::Camera>());
    // The listener has to move along with the camera, so that the sound is heard from inside the
    // car.
    EXPECT_EQ(engine::AudioListener::active(env.engine()),
              env.engine().findPath("/Car/CarCamera")->getComponent<engine::AudioListener>());
    EXPECT_TRUE(shown("/Car/Dash/KeyHand"));
    EXPECT_TRUE(shown("/CarHud/Tips"));
    EXPECT_LT(door->adsCounter, 0.2f);  // the first time in asks for an ad: counted from 0
    test::run(env.engine(), 0.5f);
    EXPECT_EQ(played("car/carKey1"), 1);

    // Z hides and shows the controls' help.
    input().setKey(engine::Key::Z, true);
    frames(1);
    input().setKey(engine::Key::Z, false);
    frames(1);
    EXPECT_FALSE(shown("/CarHud/Tips"));

    // Out and in again within 40 s: no second ad.
    press("exitcar");
    // With the engine off, getting out takes 1 s for the key and then the animation; 0.2 s is
    // spare.
    test::run(env.engine(), 1 + EnterCarScript::kAnimationSeconds + 0.2f);
    ASSERT_FALSE(door->isEnter);
    getIn();
    // A counter set back to 0 would still be close to it here. It has instead kept running since
    // the first time in, through getting out and in again.
    EXPECT_GT(door->adsCounter, 5);
}

// With the engine off the animation starts 1 s after the button, with it running after 2 s. Both
// cases use the same car, so the second starts from what the first left behind.
TEST_F(CarTest, GettingOutTakesLongerWithTheEngineRunning) {
    struct Case {
        bool engineRunning;
        float exitStarts;  // seconds until the getting-out animation starts
    };
    for (const Case& c : {Case{true, 2}, Case{false, 1}}) {
        SCOPED_TRACE(c.engineRunning);
        getIn();
        if (c.engineRunning) {
            drive->carStart = drive->ignition = true;
            env.engine()
                .findPath("/Car/Engine")
                ->getComponent<engine::AudioSource>()
                ->setEnabled(true);
        }
        // The recording is never cleared between the cases, so the sound is counted as a
        // difference.
        const int stops = played("car/carStop");
        press("exitcar");
        // These two flags drop at once, while isEnter stays set until the animation has brought
        // the player out.
        EXPECT_FALSE(door->accessCar || door->march);
        // With the two frames of the press this is still short of 1 s, so neither case has begun
        // to move.
        test::run(env.engine(), 0.9f);
        EXPECT_TRUE(door->enterCarAnim->getBool("enter"));
        test::run(env.engine(), 0.2f);
        // After 1 s the key is turned back and the running engine stops.
        EXPECT_EQ(played("car/carStop") - stops, c.engineRunning ? 1 : 0);
        EXPECT_EQ(door->enterCarAnim->getBool("enter"), c.engineRunning);
        // One more second for the running engine, none for the stopped one, whose animation has
        // already started.
        test::run(env.engine(), c.exitStarts - 1);
        EXPECT_FALSE(door->enterCarAnim->getBool("enter"));
        EXPECT_FALSE(drive->launch || drive->carStart || drive->ignition);
        EXPECT_TRUE(door->isEnter);
        test::run(env.engine(), EnterCarScript::kAnimationSeconds);
        EXPECT_FALSE(door->isEnter || player->stuck);
        // Only the ground position is compared with the exit point; the height is left out.
        const engine::Vec3 standing = env.engine().findPath("/Player")->transform().position();
        const engine::Vec3 exit =
            env.engine().findPath("/Car/DoorExitPoint")->transform().position();
        EXPECT_NEAR(standing.x, exit.x, 0.1f);
        EXPECT_NEAR(standing.z, exit.z, 0.1f);
        EXPECT_TRUE(shown("/Car/Dash/Panel/Ignition"));
        // Parked slowly with the handbrake on: the body is frozen again.
        EXPECT_TRUE(car->getComponent<engine::Rigidbody>()->isKinematic);
    }
}

// Each attempt draws at random, so the number needed is not known beforehand. The limit of 40 ends
// the loop if none ever catches, and the assertion after it reports that.
TEST_F(CarTest, StartAttemptsFailUntilOneCatches) {
    getIn();
    int attempts = 0;
    while (!drive->carStart && attempts < 40) {
        ++attempts;
        const int fails = played("car/carFail");
        press("ignation");
        EXPECT_FALSE(door->tryStart);
        press("ignation");  // while the key turns, nothing more happens
        // The result is settled only when the key has turned for kStartSeconds; until then
        // tryStart stays false and blocks another attempt.
        test::run(env.engine(), EnterCarScript::kStartSeconds);
        if (!drive->carStart) {
            EXPECT_EQ(played("car/carFail"), fails + 1);
            EXPECT_TRUE(door->tryStart);
        }
    }
    ASSERT_TRUE(drive->carStart) << "no start in " << attempts << " attempts";
    EXPECT_EQ(played("car/carStart"), 1);
    EXPECT_TRUE(drive->ignition);
    EXPECT_FALSE(shown("/Car/Dash/Panel/Ignition"));
    EXPECT_TRUE(
        env.engine().findPath("/Car/Engine")->getComponent<engine::AudioSource>()->isPlaying());
    // One sound for each attempt: had the second press during a turn counted, there would be more
    // sounds than attempts.
    EXPECT_EQ(played("car/carStart") + played("car/carFail"), attempts);
}

// The start is decided when the key is turned but takes effect later. Getting out in between must
// cancel it, or the engine would come on in an empty car.
TEST_F(CarTest, LeavingDuringAStartAttemptLeavesTheEngineOff) {
    getIn();
    for (int tries = 0; tries < 40; ++tries) {
        // Find a draw that would start the engine, then leave while the key still turns.
        const uint32_t seed = 100 + tries;
        // Seeding, looking at the first draw and seeding again makes the attempt repeat that very
        // draw. A draw above kStartChance starts the engine; lower ones are passed over without
        // touching the car. This relies on the attempt being the first to draw after the seed.
        env.engine().random().seed(seed);
        if (env.engine().random().value() <= EnterCarScript::kStartChance) continue;
        env.engine().random().seed(seed);
        press("ignation");
        // The starting sound already plays as the key turns, which confirms that this attempt was
        // going to succeed.
        ASSERT_EQ(played("car/carStart"), 1);
        press("exitcar");
        // Long enough for both the pending start and the key being turned back to have come due.
        test::run(env.engine(), EnterCarScript::kStartSeconds + 1);
        EXPECT_FALSE(drive->carStart || drive->ignition);
        EXPECT_FALSE(
            env.engine().findPath("/Car/Engine")->getComponent<engine::AudioSource>()->enabled());
        return;
    }
    FAIL() << "no starting draw found";
}

TEST_F(CarTest, AnEmptyTankStopsTheEngineOnce) {
    getIn();
    drive->carStart = drive->ignition = true;
    env.engine().findPath("/Car/Engine")->getComponent<engine::AudioSource>()->setEnabled(true);
    // Even at the slow rate of 0.075 a second this lasts about 0.13 s, so the tank is empty well
    // within the next second.
    drive->fuel = 0.01f;
    input().setAxis("gas", 1);
    test::run(env.engine(), 1);
    // The last frame's burn may take the fuel slightly below 0, so the test does not ask for
    // exactly 0.
    EXPECT_LE(drive->fuel, 0);
    EXPECT_FLOAT_EQ(drive->torque, 0);
    EXPECT_FALSE(drive->ignition);
    EXPECT_EQ(played("car/carStop"), 1);
    EXPECT_FALSE(
        env.engine().findPath("/Car/Engine")->getComponent<engine::AudioSource>()->enabled());
    // The tank is still empty, but the stop must not be repeated on every frame, so the count
    // stays at 1.
    test::run(env.engine(), 1);
    EXPECT_EQ(played("car/carStop"), 1);

    // A tank that reads exactly empty kills the engine just the same.
    drive->fuel = 0;
    drive->ignition = true;
    frames(1);
    EXPECT_FALSE(drive->ignition);
    EXPECT_EQ(played("car/carStop"), 2);
}

// The handbrake has to be released first, since the car is parked with it on and would not pick up
// speed.
TEST_F(CarTest, SpeedSteeringWheelAndEnginePitchFollowTheDrive) {
    getIn();
    drive->carStart = drive->ignition = true;
    press("handbrake");
    input().setAxis("gas", 1);
    input().setAxis("carHorizontal", 1);
    test::run(env.engine(), 0.3f);
    // 0.3 s at 200 degrees a second is 60. The full 120 is reached after 0.6 s and then held, as
    // the next check shows.
    EXPECT_NEAR(controller->_zRot, 60, 1.5f);  // 200 degrees a second towards 120
    test::run(env.engine(), 2.7f);
    EXPECT_FLOAT_EQ(controller->_zRot, 120);
    const float speed = controller->speed;
    EXPECT_GT(speed, 15);
    // The speed is in km/h while the body's velocity is in metres a second, hence the factor 3.6.
    EXPECT_NEAR(speed, car->getComponent<engine::Rigidbody>()->velocity().length() * 3.6f, 1.0f);
    EXPECT_NEAR(drive->speed, speed, 0.1f);  // copied at the start of each frame
    auto* engineSound = env.engine().findPath("/Car/Engine")->getComponent<engine::AudioSource>();
    // The pitch rises from 1 at rest in step with the speed: 20 km/h gives 20 * 0.015 + 1 = 1.3.
    EXPECT_FLOAT_EQ(engineSound->pitch, speed * 0.015f + 1);
}

}  // namespace
}  // namespace game
