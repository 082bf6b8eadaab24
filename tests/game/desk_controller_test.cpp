// The desk controller as the player uses it: the two document hands, putting down, stamping,
// the gun key, the sniper scope's block, the computer's boot and money on the desk.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "desk_fixture.h"
#include "engine/ui.h"
#include "game/desk/computer.h"
#include "game/desk/item_info.h"
#include "game/immigrants/documents.h"
#include "game/immigrants/escape_manager.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/progress/progress_keys.h"

namespace test {
namespace {

using DeskControllerTest = DeskTest;

// A stamp mark becomes a child of the object it was stamped on, so counting the direct children
// with the mark's name tells how often that object was stamped.
int childrenNamed(const engine::GameObject& parent, const std::string& name) {
    int n = 0;
    for (const engine::GameObject* child : parent.children()) n += child->name() == name;
    return n;
}

// Two separate slots hold the documents: movingObj with its name for hand 1, movingObj2 with its
// name for hand 2. The first pick goes to hand 1 and the second to hand 2. A third press must
// leave the document without a parent and play no further take sound.
TEST_F(DeskControllerTest, HandOneFillsFirstAndAThirdDocumentIsRefused) {
    engine::GameObject& passport = object("/Passport");
    engine::GameObject& permit = object("/Permit");
    aimAndPress("/Passport", "hand");
    aimAndPress("/Permit", "hand");
    EXPECT_EQ(desk->movingObj.get(), &passport);
    EXPECT_EQ(desk->movingObjName, "Passport");
    EXPECT_EQ(desk->movingObj2.get(), &permit);
    EXPECT_EQ(desk->movingObjName2, "Entry permit");
    EXPECT_EQ(passport.parent(), &object("/Hand1"));
    // Kinematic while carried, so that gravity and collisions do not pull the document out of the
    // hand it is parented to.
    EXPECT_TRUE(passport.getComponent<engine::Rigidbody>()->isKinematic);

    aimAndPress("/Diplomat", "hand");
    EXPECT_EQ(object("/Diplomat").parent(), nullptr) << "both hands are full";
    EXPECT_EQ(plays("cues/documanTake"), 2);
    // The hints are checked 1.6 s after the last press, not at once.
    wait(1.6f);
    EXPECT_TRUE(shown("/UI/DocumentsTips"));
    EXPECT_TRUE(shown("/UI/AuditModeButton"));
}

TEST_F(DeskControllerTest, TheDiplomatPermitLiesInTheHandInItsOwnPose) {
    engine::GameObject& permit = object("/Diplomat");
    aimAndPress("/Diplomat", "hand");
    // The position is local to the hand, so the expected numbers hold wherever the hand itself is
    // in the scene.
    test::expectNear(permit.transform().localPosition(), {-0.0737f, -0.2761f, 0.0178f});
}

// Putting down needs "drop3" outside supervision mode while aiming at the table; hand 2 empties
// first and hand 1 keeps its document.
struct PutDownCase {
    // Also becomes the last part of the test's name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* what;
    bool supervision;
    const char* aimedAt;
    bool putDown;
};

// Adds the case parameter to the desk fixture. Each case runs as a test of its own with a newly
// set up desk, so supervision mode does not carry over from one to the next.
class PutDownTest : public DeskTest, public ::testing::WithParamInterface<PutDownCase> {};

TEST_P(PutDownTest, PuttingDownOnlyOnTheTableAndOutsideSupervisionMode) {
    const PutDownCase& c = GetParam();
    engine::GameObject& passport = object("/Passport");
    engine::GameObject& permit = object("/Permit");
    // Both hands are filled so that the test can see which one is emptied: the permit in hand 2
    // may go, the passport in hand 1 has to stay in every case.
    aimAndPress("/Passport", "hand");
    aimAndPress("/Permit", "hand");
    if (c.supervision) press("supervision");
    EXPECT_EQ(desk->supervisionMode, c.supervision);
    EXPECT_EQ(shown("/UI/TouchPanel"), !c.supervision);
    EXPECT_EQ(shown("/UI/SupervisionOn"), c.supervision);
    aimAndPress(c.aimedAt, "drop3");
    EXPECT_EQ(!desk->movingObj2, c.putDown);
    EXPECT_EQ(desk->movingObj.get(), &passport);
    // Putting down detaches the document from the hand, which leaves it without a parent. When
    // refused, it remains a child of the hand.
    EXPECT_EQ(permit.parent() == nullptr, c.putDown);
    EXPECT_EQ(plays("cues/documanDrop"), c.putDown ? 1 : 0);
    if (c.putDown) {
        const engine::Vec3 spot = permit.transform().position();
        // The table's surface is at 1.05, so the document should be at 1.15, give or take 0.02.
        EXPECT_NEAR(spot.y, 1.05f + 0.1f, 0.02f) << "raised 0.1 above the table's surface";
    }
}

// Each refused case differs from the accepted one in a single condition: the second aims at the
// same table spot but in supervision mode, the third leaves the mode off and aims elsewhere.
INSTANTIATE_TEST_SUITE_P(Cases, PutDownTest,
                         ::testing::Values(PutDownCase{"OnTheTable", false, "/TableSpot", true},
                                           PutDownCase{"InSupervisionMode", true, "/TableSpot",
                                                       false},
                                           PutDownCase{"AtTheCallControl", false, "/Next", false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(DeskControllerTest, PuttingDownTheLastDocumentHidesTheDocumentHints) {
    aimAndPress("/Passport", "hand");
    aimAndPress("/Permit", "hand");
    // Gives the hints time to appear. Without this wait, the later check that they are hidden
    // could pass simply because they had not come up yet.
    wait(1.6f);
    aimAndPress("/TableSpot", "drop3");
    EXPECT_TRUE(shown("/UI/DocumentsTips")) << "one document is still held";
    aimAndPress("/TableSpot", "drop3");
    EXPECT_FALSE(shown("/UI/DocumentsTips"));
    EXPECT_FALSE(shown("/UI/AuditModeButton"));
    EXPECT_FALSE(desk->movingObj);
    EXPECT_EQ(desk->movingObjName, "");
    // The second press empties hand 1, and the passport is handed back to the physics so that it
    // can lie on the table.
    EXPECT_FALSE(object("/Passport").getComponent<engine::Rigidbody>()->isKinematic);
}

TEST_F(DeskControllerTest, DeniedThenApprovedLeavesTwoMarksAndThePassportApprovedOnly) {
    takeStamp("/DeniedStamp");
    ASSERT_EQ(desk->movingStampName, "denied");
    EXPECT_TRUE(shown("/Desk/HandDenied"));
    aimAndPress("/Passport", "stamp");
    // A stamp comes down 0.6 s after the press, so the flag and the mark can be checked only after
    // that.
    wait(0.7f);
    auto* passport = object("/Passport").getComponent<game::Passport>();
    EXPECT_TRUE(passport->denied);
    EXPECT_EQ(childrenNamed(object("/Passport"), "DeniedMark"), 1);

    press("quit");
    EXPECT_EQ(desk->movingStampName, "");
    // Together with the 0.7 s above this makes 1.7 s since the first stamping, which is past the
    // 1.4 s cooldown. A shorter wait could get the approved stamp's press refused.
    wait(1.0f);
    takeStamp("/ApprovedStamp");
    aimAndPress("/Passport", "stamp");
    wait(0.7f);
    EXPECT_TRUE(passport->approved);
    // The flags exclude each other and the latest stamp decides, while the marks add up: the
    // denied mark stays visible on a passport that now counts as approved.
    EXPECT_FALSE(passport->denied);
    EXPECT_EQ(childrenNamed(object("/Passport"), "DeniedMark"), 1);
    EXPECT_EQ(childrenNamed(object("/Passport"), "ApprovedMark"), 1);
    EXPECT_EQ(plays("cues/stamp"), 1);
    EXPECT_EQ(plays("cues/stamp2"), 1);
}

TEST_F(DeskControllerTest, TwoPressesWithinTheCooldownStampOnce) {
    takeStamp("/ApprovedStamp");
    aimAndPress("/TableSpot", "stamp");
    wait(1.0f);
    press("stamp");  // 1.03 s after the first: still cooling down
    // Had the press at 1.03 s been accepted, its mark would have landed at about 1.63 s. The count
    // is taken at about 1.73 s, late enough to notice it.
    wait(0.7f);
    EXPECT_EQ(childrenNamed(object("/Table"), "ApprovedMark"), 1);
    press("stamp");  // past 1.4 s
    wait(0.7f);
    EXPECT_EQ(childrenNamed(object("/Table"), "ApprovedMark"), 2);
}

// The press only starts the movement. What gets stamped is decided by the ray at the moment the
// stamp lands, so looking away in between spares the passport.
TEST_F(DeskControllerTest, TheMarkGoesWhereTheRayPointsWhenTheStampComesDown) {
    takeStamp("/DeniedStamp");
    aimAndPress("/Passport", "stamp");
    aim("/Computer");  // turned away before the 0.6 s are over
    wait(0.7f);
    EXPECT_FALSE(object("/Passport").getComponent<game::Passport>()->denied);
    EXPECT_EQ(childrenNamed(object("/Passport"), "DeniedMark"), 0);
    EXPECT_EQ(childrenNamed(object("/Computer"), "DeniedMark"), 0) << "not a stampable surface";
}

// The rule is one-sided: a held stamp blocks taking the key, but a held key does not block taking
// a stamp. Both can therefore be in hand together, though only if the key was taken first.
TEST_F(DeskControllerTest, TheKeyIsRefusedWhileAStampIsHeldButNotTheOtherWayRound) {
    takeStamp("/ApprovedStamp");
    aimAndPress("/GunKey", "hand");
    wait(1.1f);
    EXPECT_EQ(desk->movingHandObjName, "");
    EXPECT_TRUE(engine.findPath("/GunKey")) << "the key stays on the desk";

    // Puts the stamp down, which frees the way for the same press on the key that was refused
    // above.
    press("quit");
    aimAndPress("/GunKey", "hand");
    wait(1.1f);
    EXPECT_EQ(desk->movingHandObjName, "gunkey");
    EXPECT_FALSE(engine.findPath("/GunKey"));
    takeStamp("/DeniedStamp");
    EXPECT_EQ(desk->movingStampName, "denied");

    // "quit" drops both in the same frame; the new key object goes to the escape incident.
    press("quit");
    EXPECT_EQ(desk->movingStampName, "");
    EXPECT_EQ(desk->movingHandObjName, "");
    // Taking the key removed the desk's object, so dropping it creates another one. The escape
    // incident must hold a reference to that new object, tagged "gunkey" and lying at the drop
    // point.
    const engine::GameObject* key =
        object("/Escape").getComponent<game::EscapeManager>()->gunKeyTransform.get();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->tag(), "gunkey");
    test::expectNear(key->transform().position(), object("/HandDrop").transform().position());
    // The placeholder has to move on to the copy that was put down, because RestartStamp sends
    // home whatever it refers to.
    EXPECT_EQ(desk->_deniedStampPlaceHolder->name(), "DeniedStampT");
}

// Both stamps put down in turn must stay within reach: each is taken up again by aiming at it,
// whichever was put down last.
TEST_F(DeskControllerTest, BothStampsPutDownCanEachBeTakenUpAgain) {
    // A stamp that was put down is a new object with a T at the end of its name, so the loop looks
    // for the copies and not for the original paths.
    takeStamp("/ApprovedStamp");
    press("quit");
    takeStamp("/DeniedStamp");
    press("quit");
    wait(0.5f);
    // Starts with the approved copy, the one put down first, since that is the one the later
    // denied stamp could have made unreachable.
    for (const auto& [copy, held] :
         {std::pair{"/ApprovedStampT", "approved"}, std::pair{"/DeniedStampT", "denied"}}) {
        SCOPED_TRACE(copy);
        takeStamp(copy);
        EXPECT_EQ(desk->movingStampName, held);
        press("quit");
        wait(0.5f);
    }
}

// Getting up hides the desk view; a pick-up under way still ends with the item in the hand
// and gone from the desk, never in both places.
TEST_F(DeskControllerTest, APickCompletesWhenTheDeskViewIsHiddenRightAfterIt) {
    struct Case {
        const char* item;
        // A function and not a value, because the state of the hand has to be read after the pick,
        // not when the table is built.
        std::function<bool()> inHand;
    } cases[] = {
        // The key first: it is refused while a stamp is held.
        {"/GunKey", [&] { return desk->movingHandObjName == "gunkey"; }},
        {"/ApprovedStamp", [&] { return desk->movingStampName == "approved"; }},
    };
    for (const Case& c : cases) {
        // The previous round left the desk view hidden, and nothing can be picked from it in that
        // state.
        object("/Desk").setActive(true);
        wait(0.1f);
        aim(c.item);
        engine.step(kFrame);
        // The press is spelled out frame by frame so that the desk can be hidden directly after
        // the one frame in which the button is down, with the pick still under way.
        engine.input().setButton("hand", true);
        engine.step(kFrame);
        engine.input().setButton("hand", false);
        object("/Desk").setActive(false);
        wait(1.1f);
        EXPECT_TRUE(c.inHand()) << c.item;
        EXPECT_FALSE(engine.findPath(c.item)) << c.item << " is still on the desk";
        // The limiter must read false at the end of each round, even though the desk was hidden
        // while the pick was running.
        EXPECT_FALSE(desk->takedLimiter) << c.item;
    }
}

TEST_F(DeskControllerTest, TheSniperScopeBlocksEveryTakeButMoneyAndTheCallControl) {
    object("/UI/Scope").setActive(true);
    struct Case {
        const char* target;
        std::function<bool()> taken;
    } cases[] = {
        {"/Passport", [&] { return static_cast<bool>(desk->movingObj); }},
        {"/ApprovedStamp", [&] { return !desk->movingStampName.empty(); }},
        {"/GunKey", [&] { return !desk->movingHandObjName.empty(); }},
        {"/Computer", [&] { return shown("/Screens/Boot"); }},
        {"/Money", [&] { return game::progress::money(engine.store()) == 5; }},
        {"/Next",
         [&] {
             return object("/ImmigrantManager").getComponent<game::ImmigrantManager>()->dayStart;
         }},
    };
    for (const Case& c : cases) {
        aimAndPress(c.target, "hand");
        // As long as the wait that completes a key pick in the other tests, so a take that wrongly
        // began would have finished and be noticed.
        wait(1.1f);
        const bool allowed = std::string(c.target) == "/Money" || std::string(c.target) == "/Next";
        EXPECT_EQ(c.taken(), allowed) << c.target;
    }
}

// Counted from the first press: the computer is open at once with the boot screen showing, the
// second press at 5 s only switches the view, the loading screen is up at about 18 s and the
// desktop at about 24 s. Entering early must neither restart nor shorten this sequence.
TEST_F(DeskControllerTest, ASecondPressDuringTheBootEntersTheComputerWithoutASecondBoot) {
    aimAndPress("/Computer", "hand");
    EXPECT_TRUE(shown("/Screens/Boot"));
    EXPECT_TRUE(object("/Computer/Pc").getComponent<game::Computer>()->isOpen);
    wait(5);
    aimAndPress("/Computer", "hand");
    EXPECT_TRUE(shown("/ComputerCamera"));
    // The view changes cameras: the computer's comes on and the desk's is disabled.
    EXPECT_FALSE(object("/Desk").getComponent<engine::Camera>()->enabled());
    // One boot sound and one switch-on sound after two presses show that the second press did not
    // start the computer again.
    EXPECT_EQ(plays("cues/boot"), 1);
    EXPECT_EQ(plays("cues/pcOn"), 1);

    wait(13.1f);  // 18 s after the first press
    EXPECT_FALSE(shown("/Screens/Boot"));
    EXPECT_TRUE(shown("/Screens/Loading"));
    wait(6);
    EXPECT_FALSE(shown("/Screens/Loading"));
    EXPECT_TRUE(shown("/Screens/Desktop"));
}

TEST_F(DeskControllerTest, MoneyOnTheDeskIsAddedAndRemoved) {
    engine.store().setInt("money", 15);
    aimAndPress("/Money", "hand");
    EXPECT_EQ(game::progress::money(engine.store()), 20);
    // The note adds 5, taking 15 to 20, and disappears, so it cannot be collected a second time.
    EXPECT_FALSE(engine.findPath("/Money"));
}

TEST_F(DeskControllerTest, RestartStampPutsBothStampsHome) {
    // The two stamps are moved to different places away from home, and each is compared with its
    // own home, so swapping the two would fail as well.
    object("/ApprovedStamp").transform().setPosition({1, 1, 1});
    object("/DeniedStamp").transform().setPosition({-1, 1, 1});
    desk->RestartStamp();
    test::expectNear(object("/ApprovedStamp").transform().position(),
                     object("/ApprovedHome").transform().position());
    test::expectNear(object("/DeniedStamp").transform().position(),
                     object("/DeniedHome").transform().position());
}

// The label shows only for desk items; the tooltip follows the language flag, and without one
// no tooltip is shown while the take still works.
TEST_F(DeskControllerTest, LabelsAndTooltipsFollowTheLanguage) {
    aim("/Passport");
    engine.step(kFrame);
    EXPECT_EQ(object("/UI/Info").getComponent<engine::Text>()->text, "Passport");
    EXPECT_TRUE(shown("/UI/HandIcon"));
    EXPECT_EQ(object("/UI/TooltipText").getComponent<engine::Text>()->text,
              "Press E to take the document.");

    // The English flag is removed, not just joined by the German one, so the expected text does
    // not depend on which flag is looked at first.
    engine.store().deleteKey("english");
    engine.store().setInt("german", 50);
    aim("/ApprovedStamp");
    engine.step(kFrame);
    EXPECT_EQ(object("/UI/TooltipText").getComponent<engine::Text>()->text,
              "Drücke E, um den Stempel zu nehmen.");
    EXPECT_EQ(object("/UI/Info").getComponent<engine::Text>()->text, "")
        << "an object without a label clears it";
    aim("/Computer");
    engine.step(kFrame);
    // The computer's label is translated on the object itself: after a frame of being aimed at,
    // its ItemInfo holds the German word.
    EXPECT_EQ(object("/Computer").getComponent<game::ItemInfo>()->itemInfo, "Anschalten");

    engine.store().deleteKey("german");
    // Emptied by hand, so any text found after the press must have been written by that press and
    // cannot be left over from the German part.
    object("/UI/TooltipText").getComponent<engine::Text>()->text = "";
    aimAndPress("/ApprovedStamp", "hand");
    EXPECT_EQ(object("/UI/TooltipText").getComponent<engine::Text>()->text, "");
    wait(1.1f);
    EXPECT_EQ(desk->movingStampName, "approved");
}

}  // namespace
}  // namespace test
