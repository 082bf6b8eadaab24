// The world's hint pop-up: it stays in while the player keeps aiming at something usable,
// slides out when the aim leaves or a panel holds the player, and its text outlives the slide-out
// by 0.7 s unless a new hint comes first.
#include <gtest/gtest.h>

#include "game/town/first_person_controller.h"
#include "world_fixture.h"

namespace test {
namespace {

using WorldHintTest = WorldTest;

game::Tooltip& tooltip() { return *game::Tooltip::Instance.get(); }

TEST_F(WorldHintTest, StaysInWhileAimedAndItsTextGoesSevenTenthsAfterTheAimLeft) {
    aimAndStep("/Newspaper");
    wait(1);
    EXPECT_TRUE(hintIn()) << "raised every frame, it stays in";
    EXPECT_EQ(hintText(), "Press E to read newspaper!");

    aimAndStep("/Wall");
    engine.step(kFrame);  // the pop-up may read the ray before the ray's own step
    EXPECT_FALSE(hintIn());
    wait(0.55f);
    EXPECT_EQ(hintText(), "Press E to read newspaper!") << "readable while it slides out";
    wait(0.15f);
    EXPECT_EQ(hintText(), "");

    // A new hint within the 0.7 s keeps its own text.
    aimAndStep("/Door/Leaf");
    aimAndStep("/Wall");
    wait(0.4f);
    aimAndStep("/Bed");
    tooltip().ShowTooltip("Press E to sleep");
    wait(0.5f);
    EXPECT_EQ(hintText(), "Press E to sleep");
    EXPECT_TRUE(hintIn());
}

// From a door straight to a healthy family member: the member raises no hint of its own, and
// the door's hint stays in because the member's tag is one the pop-up keeps.
TEST_F(WorldHintTest, AimingFromADoorAtAHealthyMemberKeepsTheDoorsHint) {
    aimAndStep("/Door/Leaf");
    aimAndStep("/Wife");
    wait(1);
    EXPECT_TRUE(hintIn());
    EXPECT_EQ(hintText(), "Press E to Interact the door.");
    EXPECT_EQ(family(), "healthy");
}

TEST_F(WorldHintTest, APanelHoldingThePlayerShutsTheHintAndRefusesNewOnes) {
    auto* motor = object("/Player").getComponent<game::FirstPersonController>();
    aimAndStep("/Door/Leaf");
    ASSERT_TRUE(hintIn());
    motor->stuck = true;
    engine.step(kFrame);
    EXPECT_FALSE(hintIn()) << "closed by its own step";
    ASSERT_EQ(hintText(), "Press E to Interact the door.");
    tooltip().ShowTooltip("Press E to sleep");
    EXPECT_FALSE(hintIn());
    wait(0.8f);
    EXPECT_EQ(hintText(), "") << "ShowTooltip did not cancel the pending clear";
    motor->stuck = false;
    engine.step(kFrame);
    EXPECT_TRUE(hintIn());
}

TEST_F(WorldHintTest, AnInactiveRayClosesTheHint) {
    aimAndStep("/Door/Leaf");
    ASSERT_TRUE(hintIn());
    object("/Player").setActive(false);
    engine.step(kFrame);
    EXPECT_FALSE(hintIn());
}

}  // namespace
}  // namespace test
