// Handing objects over to the immigrant at the window by dragging: the passport's decision, the
// refusal of an unstamped passport, letting go onto the desk, the Spy visitor and the quests.
#include <gtest/gtest.h>

#include <string>

#include "desk_fixture.h"
#include "engine/ui.h"
#include "game/immigrants/documents.h"
#include "game/immigrants/immigrant.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/immigrants/markers.h"
#include "game/immigrants/papers.h"
#include "game/progress/progress_keys.h"
#include "game/progress/quests.h"

namespace test {
namespace {

// Each test starts with the desk scene loaded, the immigrant already set as the manager's active
// one and two papers out, the passport and the entry permit. A test stamps the passport or leaves
// it blank, drags something with drag(), then reads the outcome from the immigrant's decision, the
// paper count, the recorded cues and the money in the store. The component pointers are borrowed
// from the scene loaded in SetUp, so a test that loads a scene again has to look them up anew.
class HandOverTest : public DeskTest {
protected:
    // The base class has to load the scene first, since the lookups below search it. Making the
    // immigrant active here stands in for calling him to the window.
    void SetUp() override {
        DeskTest::SetUp();
        immigrant = object("/Immigrant").getComponent<game::Immigrant>();
        papers = object("/Immigrant").getComponent<game::Papers>();
        passport = object("/Passport").getComponent<game::Passport>();
        quests = object("/Quests").getComponent<game::Quests>();
        object("/ImmigrantManager").getComponent<game::ImmigrantManager>()->activeImmigrant =
            immigrant;
    }
    // Holds "drag" on the object and lets go while aiming at `releaseOver`; one more frame
    // lets the cues play.
    void drag(const std::string& path, const std::string& releaseOver) {
        // The frames between the actions matter: the aim has to settle before the button goes
        // down, and the new aim before it comes up, because each step sees one input state.
        // Pressing and releasing without a step between would leave no frame in which the button
        // is held.
        aim(path);
        engine.step(kFrame);
        engine.input().setButton("drag", true);
        engine.step(kFrame);
        aim(releaseOver);
        engine.step(kFrame);
        engine.input().setButton("drag", false);
        engine.step(kFrame);
        engine.step(kFrame);
    }
    int money() { return game::progress::money(engine.store()); }

    game::Immigrant* immigrant = nullptr;
    game::Papers* papers = nullptr;
    game::Passport* passport = nullptr;
    game::Quests* quests = nullptr;
};

// The papers are counted down from 2 to 1 to 0, one for each document handed over, while the
// decision comes from the passport's stamp alone.
TEST_F(HandOverTest, TheApprovedPassportLetsTheImmigrantThroughAndHeWaitsForThePermit) {
    ASSERT_EQ(papers->papersCount, 2);
    passport->Approved();
    drag("/Passport", "/Immigrant");
    EXPECT_EQ(immigrant->myEnum, game::ImmigrandEnum::Access);
    EXPECT_EQ(papers->papersCount, 1);
    EXPECT_FALSE(engine.findPath("/Passport")) << "handed over, gone from the desk";
    EXPECT_FALSE(handOver->targetObj);
    EXPECT_FALSE(immigrant->goTime) << "the permit is still out";

    drag("/Permit", "/Immigrant");
    EXPECT_EQ(papers->papersCount, 0);
    EXPECT_EQ(immigrant->myEnum, game::ImmigrandEnum::Access) << "a permit decides nothing";
    EXPECT_EQ(plays("cues/documanGive"), 2);
}

// A document dragged out of a desk hand frees that hand for the next document.
TEST_F(HandOverTest, ADocumentDraggedFromADeskHandFreesTheHand) {
    // The reference is taken before the pick-up, so the comparison below does not depend on the
    // passport's path once it is in the hand.
    engine::GameObject& held = object("/Passport");
    aimAndPress("/Passport", "hand");
    ASSERT_EQ(desk->movingObj.get(), &held);
    passport->Approved();
    // The drag starts at the hand, not at the passport's own path, and still delivers the passport
    // that the hand holds.
    drag("/Hand1", "/Immigrant");
    EXPECT_EQ(immigrant->myEnum, game::ImmigrandEnum::Access);
    EXPECT_EQ(desk->movingObjName, "");
    aimAndPress("/Permit", "hand");
    EXPECT_EQ(desk->movingObjName, "Entry permit") << "hand 1 takes the next document";
}

// The input is driven step by step here instead of through drag(), because the checks in the
// middle need the object while it is still being carried.
TEST_F(HandOverTest, CarryingHangsTheObjectAtTheHandAndLettingGoElsewhereDropsIt) {
    engine::GameObject& permit = object("/Permit");
    aim("/Permit");
    engine.step(kFrame);
    engine.input().setButton("drag", true);
    engine.step(kFrame);
    engine.step(kFrame);
    EXPECT_TRUE(handOver->dragged);
    EXPECT_EQ(handOver->movingObjName, "entrypermit");
    EXPECT_EQ(permit.parent(), &object("/Desk/DragHand"));
    // The collider is off during the carry and has to come back on release; otherwise the permit
    // could not be hit or rest on the desk.
    EXPECT_FALSE(permit.getComponent<engine::Collider>()->enabled());
    EXPECT_EQ(plays("cues/documanKeep"), 1);

    aim("/TableSpot");
    engine.step(kFrame);
    engine.input().setButton("drag", false);
    engine.step(kFrame);
    engine.step(kFrame);
    EXPECT_EQ(permit.parent(), nullptr);
    EXPECT_TRUE(permit.getComponent<engine::Collider>()->enabled());
    // A body that is not kinematic is moved by physics again, which is what makes the permit fall
    // once it has no parent.
    EXPECT_FALSE(permit.getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(handOver->targetObj);
    EXPECT_EQ(papers->papersCount, 2);
    EXPECT_EQ(plays("cues/documanDrop"), 1);
}

// A refusal leaves the immigrant's state at Ranked and both papers out, so the passport can be
// stamped and offered again. The drop cue sounds at each refusal, the remark's cue at the first
// one here.
TEST_F(HandOverTest, AnUnstampedPassportIsRefusedWithOneRemarkWithinTenSeconds) {
    drag("/Passport", "/Immigrant");
    EXPECT_EQ(immigrant->myEnum, game::ImmigrandEnum::Ranked);
    EXPECT_EQ(papers->papersCount, 2);
    EXPECT_EQ(object("/Passport").parent(), nullptr) << "fell back onto the desk";
    EXPECT_EQ(object("/UI/Remark").getComponent<engine::Text>()->text,
              "I forgot to stamp the passport.");
    // The second drag comes a little over 3 s after the first, well inside the 10 s. The wait
    // after it gives a second remark time to sound if there were one.
    wait(3);
    drag("/Passport", "/Immigrant");
    wait(3);
    EXPECT_EQ(plays("cues/talk"), 1) << "the second refusal within 10 s says nothing";
    EXPECT_EQ(plays("cues/documanDrop"), 2);
}

// The bonus test is exact apart from the three spellings; approving pays nothing.
struct BonusCase {
    // Becomes the last part of the generated test's name, so it has to be unique among the cases
    // and made of letters and digits.
    const char* what;
    bool racistQuest, medicQuest;
    const char* country;
    bool denied;
    // Expected gain on top of the starting 10, so 5 means the money ends at 15.
    int bonus;
};

// Runs the hand-over fixture afresh for each case, so quest flags and money from one case do not
// reach the next.
class QuestBonusTest : public HandOverTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(QuestBonusTest, DenyingAPassportOfTheQuestsCountryPaysFive) {
    const BonusCase& c = GetParam();
    // Starting from 10 rather than nothing shows that the bonus is added to the money and does not
    // replace it.
    engine.store().setInt("money", 10);
    quests->racistGeneralQuest = c.racistQuest;
    quests->medicQuest = c.medicQuest;
    passport->_country = c.country;
    if (c.denied)
        passport->Denied();
    else
        passport->Approved();
    drag("/Passport", "/Immigrant");
    // The country and the quests affect the money but not the decision, which follows the stamp in
    // each case.
    EXPECT_EQ(immigrant->myEnum,
              c.denied ? game::ImmigrandEnum::Reject : game::ImmigrandEnum::Access);
    EXPECT_EQ(money(), 10 + c.bonus);
}

// The cases vary one condition at a time around a paying one: the stamp, the active quest, then
// the spelling. "SoShi" with the right quest and a denial still pays 0, so the money stays at 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestBonusTest,
    ::testing::Values(BonusCase{"SoshiCapitals", true, false, "SOSHI", true, 5},
                      BonusCase{"SoshiApproved", true, false, "SOSHI", false, 0},
                      BonusCase{"SoshiWithoutQuest", false, true, "SOSHI", true, 0},
                      BonusCase{"SoshiMixedCase", true, false, "SoShi", true, 0},
                      BonusCase{"YeleshiLower", false, true, "yeleshi", true, 5},
                      BonusCase{"YeleshiForTheOtherQuest", true, false, "Yeleshi", true, 0}),
    [](const auto& info) { return std::string(info.param.what); });

// The same permit that decides nothing for an ordinary immigrant makes one with the Spy component
// end at Reject. His Quest component then takes effect at once, in the store and in the running
// Quests object.
TEST_F(HandOverTest, AnyObjectButAPassportSendsASpyAwayAndStartsHisQuest) {
    object("/Immigrant").addComponent<game::Spy>();
    // The name doubles as the store key: "medic" is where the 50 is found below.
    object("/Immigrant").addComponent<game::Quest>()->questName = "medic";
    drag("/Permit", "/Immigrant");
    EXPECT_EQ(immigrant->myEnum, game::ImmigrandEnum::Reject);
    EXPECT_EQ(engine.store().getInt("medic"), 50);
    EXPECT_TRUE(quests->medicQuest);
    EXPECT_FALSE(quests->racistGeneralQuest);

    // From then on a denied passport of Yeleshi pays 5.
    passport->_country = "Yeleshi";
    passport->Denied();
    drag("/Passport", "/Immigrant");
    EXPECT_EQ(money(), 5);
}

// The values are written before the scene is loaded, and 50 and 5 lie on either side of the limit,
// so one flag comes up set and the other clear.
TEST_F(HandOverTest, QuestsAreReadFromTheStoreWhenTheSceneStarts) {
    engine.store().setInt("racistgeneral", 50);
    engine.store().setInt("medic", 5);  // read as set from 6 only
    std::string error;
    ASSERT_TRUE(engine.loadScene("test/DeskFixture", &error)) << error;
    engine.step(kFrame);
    // Looked up again because the quests pointer from SetUp belongs to the scene that was just
    // replaced.
    const auto* loaded = engine.findPath("/Quests")->getComponent<game::Quests>();
    EXPECT_TRUE(loaded->racistGeneralQuest);
    EXPECT_FALSE(loaded->medicQuest);
}

}  // namespace
}  // namespace test
