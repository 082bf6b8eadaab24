// Turning the seated officer's view with the look axes.
#include "game/desk/desk_look.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "game/desk/player_desk_controller.h"
#include "game/town/first_person_controller.h"
#include "test_support.h"

namespace {

// Checks how the look axes turn the seated view, and two states that must freeze it. Each test
// loads the desk scene and steps one frame, and only then stores the forward direction later views
// are compared with. The tests then feed axis values through turn() and read yaw and pitch back
// from the component.
class DeskLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(engine.loadScene("test/Desk", &error)) << error;
        look = engine.findObjectOfType<game::DeskLook>();
        ASSERT_NE(look, nullptr);
        engine.step(1.0f / 60);
        seated = look->transform().forward();
    }
    void turn(float mx, float my, float seconds) {
        engine.input().setAxis("MX", mx);
        engine.input().setAxis("MY", my);
        test::run(engine, seconds);
        // Axis values persist until they are set again, so they are zeroed here; otherwise the
        // next run would go on turning.
        engine.input().setAxis("MX", 0);
        engine.input().setAxis("MY", 0);
    }
    test::TempEngine env;
    engine::Engine& engine = env.engine();
    game::DeskLook* look = nullptr;
    engine::Vec3 seated;
};

TEST_F(DeskLookTest, TheLookAxesTurnTheViewWithinItsCone) {
    turn(10, 0, 1);  // 10 x 2 x 2 = 40 degrees
    EXPECT_NEAR(look->yaw, 40, 0.5f);
    EXPECT_NE(look->transform().forward(), seated);
    turn(100, 0, 1);
    EXPECT_FLOAT_EQ(look->yaw, look->yawRange);
    turn(0, -100, 1);  // the mouse pulled down looks down, as far as the cone allows
    EXPECT_FLOAT_EQ(look->pitch, look->maximumPitch);
}

TEST_F(DeskLookTest, SupervisionAndTheLookLockHoldTheView) {
    look->deskController->supervisionMode = true;
    turn(10, 10, 0.5f);
    EXPECT_FLOAT_EQ(look->yaw, 0);
    look->deskController->supervisionMode = false;
    // This flag is static and outlives the engine, so it is cleared again before the checks; left
    // set, it would freeze the view in later tests too.
    game::FirstPersonController::mouseStuck = true;
    turn(10, 10, 0.5f);
    game::FirstPersonController::mouseStuck = false;
    EXPECT_FLOAT_EQ(look->yaw, 0);
    EXPECT_FLOAT_EQ(look->pitch, 0);
}

}  // namespace
