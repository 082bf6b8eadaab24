// The desk's hints and tooltip: delayed shows that a close cancels, and the tooltip text that
// outlives the pop-up by 0.7 s unless a new text comes.
#include <gtest/gtest.h>

#include "desk_fixture.h"
#include "engine/ui.h"
#include "game/desk/tips_managers_for_desk.h"

namespace test {
namespace {

using DeskTipsTest = DeskTest;

game::TipsManagersForDesk& tips() { return *game::TipsManagersForDesk::Instance.get(); }

// Each open shows its hint 1.5 s (the drag hint 0.5 s) after the first request; a later request
// does not postpone it, and a close before the time cancels every pending show.
TEST_F(DeskTipsTest, HintsShowAfterTheirDelayAndNotAtAllWhenClosedBefore) {
    handOver->setEnabled(false);  // it would close the drag hint every frame
    struct Case {
        const char* hint;
        void (game::TipsManagersForDesk::*open)();
        void (game::TipsManagersForDesk::*close)();
        float delay;
    } cases[] = {
        {"/UI/StampTips", &game::TipsManagersForDesk::OpenStampTips,
         &game::TipsManagersForDesk::CloseStampTips, 1.5f},
        {"/UI/DropItemTips", &game::TipsManagersForDesk::OpenDropItemTips,
         &game::TipsManagersForDesk::CloseDropItemTips, 1.5f},
        {"/UI/DocumentsTips", &game::TipsManagersForDesk::OpenDocumantTips,
         &game::TipsManagersForDesk::CloseDocumantTips, 1.5f},
        {"/UI/DragTips", &game::TipsManagersForDesk::OpenDragDocumantTips,
         &game::TipsManagersForDesk::CloseDragDocumantTips, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        (tips().*c.open)();
        wait(c.delay * 0.5f);
        (tips().*c.open)();  // a second request while the first is pending
        wait(c.delay * 0.5f - 0.1f);
        EXPECT_FALSE(shown(c.hint));
        wait(0.2f);
        EXPECT_TRUE(shown(c.hint)) << "shown after the first request's delay";
        (tips().*c.close)();
        EXPECT_FALSE(shown(c.hint));
        wait(c.delay);
        EXPECT_FALSE(shown(c.hint)) << "the second request was cancelled by the close";

        (tips().*c.open)();
        wait(c.delay - 0.2f);
        (tips().*c.close)();
        wait(c.delay + 1);
        EXPECT_FALSE(shown(c.hint)) << "closed before its time";
    }
}

TEST_F(DeskTipsTest, TakingAndDroppingAStampWithinTheDelayShowsNoHint) {
    takeStamp("/ApprovedStamp");
    press("quit");
    wait(2);
    EXPECT_FALSE(shown("/UI/StampTips"));
    EXPECT_FALSE(shown("/UI/DropItemTips"));
}

TEST_F(DeskTipsTest, TheComputerViewHidesTheHandHintsAndLeavingItShowsThemAgain) {
    takeStamp("/DeniedStamp");
    aimAndPress("/Passport", "hand");
    wait(1.6f);
    ASSERT_TRUE(shown("/UI/StampTips"));
    ASSERT_TRUE(shown("/UI/DocumentsTips"));
    tips().OpenPcTips();
    EXPECT_FALSE(shown("/UI/StampTips"));
    EXPECT_FALSE(shown("/UI/DropItemTips"));
    EXPECT_FALSE(shown("/UI/DocumentsTips"));
    EXPECT_FALSE(object("/UI").getComponent<engine::Canvas>()->receivesPointer);
    wait(1.6f);
    EXPECT_TRUE(shown("/UI/ExitComputerTips"));
    tips().ClosePcTips();
    EXPECT_FALSE(shown("/UI/ExitComputerTips"));
    EXPECT_TRUE(object("/UI").getComponent<engine::Canvas>()->receivesPointer);
    wait(1.6f);
    EXPECT_TRUE(shown("/UI/StampTips"));
    EXPECT_TRUE(shown("/UI/DropItemTips"));
    EXPECT_TRUE(shown("/UI/DocumentsTips"));
}

// The text stays 0.7 s after the ray leaves; a new tooltip within that time keeps its text.
TEST_F(DeskTipsTest, TheTooltipTextIsClearedAfterTheRayLeavesUnlessANewTextCame) {
    engine::Text& text = *object("/UI/TooltipText").getComponent<engine::Text>();
    aim("/ApprovedStamp");
    wait(0.2f);
    EXPECT_EQ(text.text, "Press E to take the stamp.");

    aim("/TableSpot");  // the table raises no tooltip
    wait(0.6f);
    EXPECT_EQ(text.text, "Press E to take the stamp.") << "still readable while hiding";
    wait(0.2f);
    EXPECT_EQ(text.text, "");

    aim("/ApprovedStamp");
    wait(0.2f);
    aim("/TableSpot");
    wait(0.4f);
    aim("/Computer");  // a new text within the 0.7 s
    wait(0.6f);
    EXPECT_EQ(text.text, "Press E to open the computer.");
}

}  // namespace
}  // namespace test
