// The night: going to bed, the family's counters and deaths, tonight's prices and selection,
// paying and the day change, and the endings started from here.
#include <gtest/gtest.h>

#include <array>

#include "engine/physics_components.h"
#include "engine/random.h"
#include "night_fixture.h"

namespace test {
// Registered in one source file, not in the fixture header, because more than one test file
// includes that header.
ENGINE_COMPONENT(NightCaller);
}

namespace {

using game::SleepPanel;
using test::NightTest;
namespace progress = game::progress;

TEST_F(NightTest, GoingToBedFadesOutShowsThePanelAndWakingFadesBackIn) {
    auto* fader = object("/Night/Fader").getComponent<engine::Animator>();
    queue->dayEnd = true;
    inFrame([&] { sleep->Sleep(); });
    EXPECT_TRUE(shown("/Night/SleepCivil"));
    EXPECT_FALSE(shown("/Player"));

    // inFrame has already run two frames, so this stops at about 3.93 s, just short of the 4 s.
    // The 0.2 s that follow carry it over the limit.
    run(game::SleepManager::kFallAsleepSeconds - 0.1f);
    EXPECT_FALSE(shown("/Night/Fader")) << "the officer lies awake for 4 s";
    EXPECT_EQ(panel->day, 0);
    run(0.2f);
    ASSERT_TRUE(shown("/Night/Fader"));
    EXPECT_TRUE(fader->getBool("on"));
    EXPECT_EQ(panel->day, 1) << "the accounting runs as the screen darkens";
    EXPECT_FALSE(shown("/Night/SleepPanel"));
    run(game::SleepManager::kFadeSeconds);
    EXPECT_TRUE(shown("/Night/SleepPanel"));
    EXPECT_FALSE(shown("/Night/Fader"));
    EXPECT_FALSE(fader->getBool("on"));
    EXPECT_TRUE(shown("/Night/SleepPanel/Snoring"));

    inFrame([&] { sleep->WakeUp(); });
    EXPECT_FALSE(shown("/Night/SleepPanel"));
    EXPECT_TRUE(shown("/Night/Fader"));
    EXPECT_FALSE(fader->getBool("on"));
    EXPECT_TRUE(shown("/Player"));
    EXPECT_FALSE(shown("/Night/SleepCivil"));
    // Half of the 1.5 s fade. The bounds are wide because inFrame's two frames have passed as
    // well; another 0.85 s takes the total safely beyond the end of the fade.
    run(0.75f);
    const float halfWay = object("/Night/Fader").getComponent<engine::Image>()->color.a;
    EXPECT_GT(halfWay, 0.3f) << "the black fades back out over 1.5 s";
    EXPECT_LT(halfWay, 0.7f);
    run(0.85f);
    EXPECT_FALSE(shown("/Night/Fader"));
    EXPECT_EQ(engine->recordedAudio().count("cues/yawn"), 1);
}

TEST_F(NightTest, EachNightChargesThePricesOfItsNumberShownAsNegativeAmounts) {
    struct Night {
        int food, rent, heat;
    };
    // Rows are food, rent, heat, indexed by the night number from 0. The last two are equal, so
    // the tenth night costs the same as the ninth. Together the ten nights cost 295, which the
    // starting 1000 covers without running into the money ending.
    const Night table[] = {{3, 7, 3},   {4, 8, 4},    {5, 9, 6},    {7, 10, 7},   {8, 11, 8},
                           {9, 13, 10}, {10, 14, 11}, {10, 15, 13}, {13, 18, 14}, {13, 18, 14}};
    for (size_t night = 0; night < std::size(table); ++night) {
        SCOPED_TRACE("night " + std::to_string(night));
        const Night& n = table[night];
        sleepUntilPanel();
        EXPECT_EQ(panel->day, static_cast<int>(night) + 1);
        EXPECT_EQ(label("/Night/SleepPanel/RentValue"), "-" + std::to_string(n.rent));
        EXPECT_EQ(label("/Night/SleepPanel/FoodValue"), "-" + std::to_string(n.food));
        EXPECT_EQ(label("/Night/SleepPanel/HeatValue"), "-" + std::to_string(n.heat));
        // The spending opens at the rent alone, so ticks made the night before do not carry over.
        EXPECT_EQ(panel->_spending, -n.rent);
        // Money is read with the panel open, as nothing is taken until the confirmation. On night
        // 0 that is 1000, the label shows 1000 - 3 - 7 - 3 = 987, and waking up stores that same
        // 987.
        const int before = money();
        inFrame([&] {
            toggle("Food").setIsOn(true);
            toggle("Heat").setIsOn(true);
        });
        EXPECT_EQ(label("/Night/SleepPanel/LeftValue"),
                  std::to_string(before - n.food - n.rent - n.heat));
        wakeUp();
        EXPECT_EQ(money(), before - n.food - n.rent - n.heat);
    }
}

TEST_F(NightTest, TickingAndUntickingComesBackToTheRentAndTheFullPrices) {
    sleepUntilPanel();  // night 0: food 3, rent 7, heat 3
    // Repeated so that an error in moving a price back and forth would add up. Ticking food moves
    // its 3 from _foodGrevne to oldFoodGrevne and takes the spending from -7 to -10; heat takes it
    // to -13; unticking both must restore all of it.
    for (int round = 0; round < 5; ++round) {
        inFrame([&] { toggle("Food").setIsOn(true); });
        EXPECT_EQ(panel->_spending, -10);
        EXPECT_EQ(panel->_foodGrevne, 0);
        EXPECT_EQ(panel->oldFoodGrevne, 3);
        inFrame([&] { toggle("Heat").setIsOn(true); });
        EXPECT_EQ(panel->_spending, -13);
        inFrame([&] {
            toggle("Food").setIsOn(false);
            toggle("Heat").setIsOn(false);
        });
        EXPECT_EQ(panel->_spending, -7);
        EXPECT_EQ(panel->_foodGrevne, 3);
        EXPECT_EQ(panel->_heatGrevne, 3);
        EXPECT_EQ(panel->oldFoodGrevne, 0);
        EXPECT_EQ(panel->oldHeatGrevne, 0);
    }
    // Ticking alone pays nothing: the money stays at 1000 and only the amount left is worked out,
    // 1000 - 7 = 993.
    EXPECT_EQ(label("/Night/SleepPanel/MoneyValue"), "1000");
    EXPECT_EQ(label("/Night/SleepPanel/LeftValue"), "993");
}

// Night 4 (the fifth) costs rent 11, food 8, heat 8.
TEST_F(NightTest, AnUnaffordableSelectionIsRefusedAndNothingIsPaid) {
    struct Case {
        int money;
        bool food, heat;
        bool accepted;
        int moneyAfter;
    };
    // The amounts sit on the edges. 11 pays the rent exactly, but with food the cost is 19 and the
    // selection is refused; 26 is one short of rent, food and heat together, and 27 pays them down
    // to 0.
    const Case cases[] = {
        {11, false, false, true, 0}, {11, true, false, false, 11}, {19, true, false, true, 0},
        {26, true, true, false, 26}, {27, true, true, true, 0},    {100, true, true, true, 73},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.money) + (c.food ? " food" : "") + (c.heat ? " heat" : ""));
        // Called again by hand to give each case an emptied store and a freshly loaded scene. The
        // engine stays the same one, which is why the "Money Error" lines are counted as a
        // difference.
        SetUp();
        // Set before going to bed, because the accounting takes its prices from the current number
        // and then counts it up.
        panel->day = 4;
        setMoney(c.money);
        sleepUntilPanel();
        // Having exactly the rent is enough; the money ending is for less than that.
        EXPECT_FALSE(progress::moneyEndingDue(store()));
        inFrame([&] {
            toggle("Food").setIsOn(c.food);
            toggle("Heat").setIsOn(c.heat);
        });
        const int errorsBefore = logCount("Money Error");
        wakeUp();
        EXPECT_EQ(money(), c.moneyAfter);
        EXPECT_GE(money(), 0);
        EXPECT_EQ(shown("/Night/SleepPanel"), !c.accepted);
        EXPECT_EQ(logCount("Money Error"), errorsBefore + (c.accepted ? 0 : 1));
        // A refused confirmation leaves the panel open and the day where it was, so the section
        // stays 1.
        EXPECT_EQ(queue->section, c.accepted ? 2 : 1);
    }
}

TEST_F(NightTest, ASelectionMadeInTheFrameOfTheConfirmationIsCheckedBeforePaying) {
    panel->day = 4;  // rent 11, food 8
    setMoney(11);
    sleepUntilPanel();
    // The toggle changes after the panel's own step of the frame, and the confirmation comes
    // first thing in the next: the check must see the food all the same.
    inFrame([&] {
        // The 11 covers the rent but not the 19 that rent and food cost. A check working from the
        // spending as it stood before this tick would accept the night.
        toggle("Food").setIsOn(true);
        sleep->WakeUp();
    });
    run(2);
    EXPECT_EQ(money(), 11);
    EXPECT_TRUE(shown("/Night/SleepPanel"));
    EXPECT_EQ(logCount("Money Error"), 1);
}

TEST_F(NightTest, MoneyShortOfTheRentAtNightfallGivesTheMoneyEndingBeforeThePanel) {
    panel->day = 4;  // rent 11
    setMoney(10);
    queue->dayEnd = true;
    inFrame([&] { sleep->Sleep(); });
    // Stops just after the accounting and well before the fade is over, so the ending is seen to
    // start ahead of the moment the panel would normally appear.
    run(game::SleepManager::kFallAsleepSeconds + 0.1f);
    EXPECT_EQ(store().getInt("endgamemoneyfinish"), 50);
    EXPECT_FALSE(shown("/Night/SleepPanel")) << "decided before the panel shows";
    EXPECT_TRUE(shown("/Endings/Money"));
    EXPECT_TRUE(shown("/Endings/Money/Page0"));
    EXPECT_FALSE(store().hasKey("gamestart"));
    run(game::SleepManager::kFadeSeconds);
    EXPECT_FALSE(shown("/Night/SleepPanel/Snoring"));
    // Tries to confirm all the same, to show that no money is taken and the day does not advance
    // once the ending has begun.
    wakeUp();
    EXPECT_EQ(money(), 10) << "the panel can never be confirmed";
    EXPECT_EQ(queue->section, 1);
}

// The night's random additions are taken from the engine's generator, in the fixed order. The
// test seeds it, draws the same twelve numbers itself, and sets the counters so that they end
// on the values that matter.
TEST_F(NightTest, CountersAboveTenWarnAndAboveTwentyKillInTheFixedOrder) {
    // The order in which the night draws its numbers: the four colds, the four hungers, then the
    // four sicknesses, each time uncle, wife, son, mother-in-law. Changing the order of the draws
    // in the game breaks the match with this list.
    int SleepPanel::*const order[12] = {
        &SleepPanel::uncleColdPoint,   &SleepPanel::wifeCOldPoint,
        &SleepPanel::sonColPoint,      &SleepPanel::motherinLawColdPoint,
        &SleepPanel::uncleHungryPoint, &SleepPanel::wifeHungryPoint,
        &SleepPanel::sonHungryPoint,   &SleepPanel::motherinLawHungryPoint,
        &SleepPanel::uncleSickPoint,   &SleepPanel::wifeSickPoint,
        &SleepPanel::sonSickPoint,     &SleepPanel::motherinLawSickPoint};
    // The uncle sits on the edges (10 shows nothing, 20 only warns), the wife is warned three
    // times, the son dies of hunger, the mother-in-law of cold (her later counters no longer
    // count).
    // Every target is 9 or more, so it can be reached whatever the draw.
    const std::array<int, 12> after = {10, 11, 9, 21, 20, 15, 21, 30, 9, 12, 30, 30};
    engine::Random draws(99);
    // Each counter starts at its target less the draw it is about to receive. If the fourth draw
    // is 6, the mother-in-law's cold starts at 15 and ends at 21. A draw is at most 9, so no start
    // value is negative.
    for (int i = 0; i < 12; ++i) panel->*order[i] = after[i] - draws.range(0, 10);
    // Seeded right before the accounting, so that nothing else can take a number from the sequence
    // in between.
    engine->random().seed(99);
    // Called directly, without going to bed, so the panel object stays hidden. That is why the
    // markers below are checked with activeSelf and not with shown.
    panel->DayEnd();
    // All twelve counters receive their draw, even those of someone who dies during this same
    // accounting.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(panel->*order[i], after[i]) << "counter " << i;

    const struct {
        const char* marker;
        bool shown;
    } markers[] = {
        {"Uncle/Cold", false},      {"Uncle/Hungry", true},        {"Uncle/Sick", false},
        {"Wife/Cold", true},        {"Wife/Hungry", true},         {"Wife/Sick", true},
        {"Son/Cold", false},        {"Son/Hungry", true},          {"Son/Sick", false},
        {"MotherInLaw/Cold", true}, {"MotherInLaw/Hungry", false}, {"MotherInLaw/Sick", false},
    };
    for (const auto& m : markers)
        EXPECT_EQ(object(std::string("/Night/SleepPanel/") + m.marker).activeSelf(), m.shown)
            << m.marker;
    EXPECT_FALSE(panel->dead_uncle);
    EXPECT_FALSE(panel->dead_wife);
    EXPECT_TRUE(panel->dead_son);
    EXPECT_TRUE(panel->dead_motherinlaw);
    EXPECT_FALSE(shown("/House/Bedroom/Son"));
    EXPECT_FALSE(shown("/House/Bedroom/MotherInLaw"));
    EXPECT_TRUE(shown("/House/Bedroom/Wife"));
    EXPECT_TRUE(object("/Night/Graves/Son").activeSelf());
    EXPECT_TRUE(object("/Night/Graves/MotherInLaw").activeSelf());
    EXPECT_FALSE(object("/Night/Graves/Wife").activeSelf());

    // On the panel the dead show their death marker instead of their warnings.
    object("/Night/SleepPanel").setActive(true);
    // The panel swaps warnings for death markers in its own frame, so it needs one step after
    // being activated.
    step();
    EXPECT_TRUE(shown("/Night/SleepPanel/Son/Dead"));
    EXPECT_FALSE(shown("/Night/SleepPanel/Son/Hungry"));
    EXPECT_TRUE(shown("/Night/SleepPanel/MotherInLaw/Dead"));
    EXPECT_FALSE(shown("/Night/SleepPanel/MotherInLaw/Cold"));
    EXPECT_FALSE(shown("/Night/SleepPanel/Wife/Dead"));
}

TEST_F(NightTest, HeatClearsEveryonesColdButAnEarlierWarningStays) {
    // The night adds 0 to 9, which leaves this between 11 and 20: enough for a warning whatever
    // the draw, and never enough to die.
    panel->wifeCOldPoint = 11;  // warned tonight, not yet dead
    panel->motherinLawColdPoint = 5;
    panel->uncleSickPoint = 12;
    sleepUntilPanel();
    ASSERT_TRUE(shown("/Night/SleepPanel/Wife/Cold"));
    inFrame([&] {
        toggle("Heat").setIsOn(true);
        toggle("Food").setIsOn(true);
    });
    wakeUp();
    // Paying for heat resets the cold of all four, not just of those who were warned; food does
    // the same for hunger.
    for (int SleepPanel::*cold : {&SleepPanel::uncleColdPoint, &SleepPanel::wifeCOldPoint,
                                  &SleepPanel::sonColPoint, &SleepPanel::motherinLawColdPoint})
        EXPECT_EQ(panel->*cold, 0);
    EXPECT_EQ(panel->wifeHungryPoint, 0);
    EXPECT_GE(panel->uncleSickPoint, 12) << "only medicine clears sickness";

    // Her cold restarted from 0, so tonight's draw leaves it at 9 at most, too low for a new
    // warning. The marker seen here is the one from the night before.
    sleepUntilPanel();
    EXPECT_TRUE(shown("/Night/SleepPanel/Wife/Cold")) << "nothing but death hides a marker";
    EXPECT_LE(panel->wifeCOldPoint, 9);
}

TEST_F(NightTest, AFamilyLeftWithoutMedicineDiesAndTheFamilyEndingStartsOnce) {
    // Nights without the day's end, so the day section never reaches the last night's ending.
    for (int night = 0; night < 20; ++night) {
        sleepUntilPanel(false);
        if (progress::familyEndingDue(store())) break;
        inFrame([&] {
            toggle("Food").setIsOn(true);
            toggle("Heat").setIsOn(true);
        });
        wakeUp();
        EXPECT_FALSE(shown("/Night/SleepPanel/Uncle/Cold")) << "heat every night: nobody freezes";
    }
    // With food and heat paid every night only sickness can kill, and it does within a handful
    // of nights.
    ASSERT_TRUE(progress::familyEndingDue(store()));
    EXPECT_TRUE(panel->dead_uncle && panel->dead_wife && panel->dead_son &&
                panel->dead_motherinlaw);
    EXPECT_GT(panel->uncleSickPoint, 20);
    EXPECT_TRUE(shown("/Endings/Family/Page0"));
    // Lets the panel run for another second with the whole family dead, a state that still holds
    // in each of those frames.
    run(1);
    EXPECT_EQ(engine->recordedAudio().count("cues/switchWet"), 1)
        << "the panel's later frames do not start the ending again";
}

TEST_F(NightTest, AStoredFiveKeepsTheFamilyEndingFromStarting) {
    // The value 5 is neither absent nor the 50 that marks an ending as due. It must survive the
    // night unchanged even though all four are dead.
    store().setInt("endgamefamilydead", 5);
    panel->dead_uncle = panel->dead_wife = panel->dead_son = panel->dead_motherinlaw = true;
    sleepUntilPanel();
    EXPECT_EQ(store().getInt("endgamefamilydead"), 5);
    EXPECT_FALSE(shown("/Endings/Family"));
    EXPECT_TRUE(shown("/Night/SleepPanel/Wife/Dead"));
}

TEST_F(NightTest, TheDayChangeAdvancesAndStoresTheSectionAndArmsTheDoor) {
    // Cleared first, so that finding it set afterwards can only be the work of the day change.
    object("/Night/DoorLatch").getComponent<game::DayTimeControlDoor>()->timeControl = false;
    sleepUntilPanel();
    wakeUp();
    EXPECT_EQ(queue->section, 2);
    EXPECT_FALSE(queue->dayEnd);
    EXPECT_EQ(store().getInt("immigrationsection"), 2);
    EXPECT_TRUE(object("/Night/DoorLatch").getComponent<game::DayTimeControlDoor>()->timeControl);
    EXPECT_TRUE(shown("/Night/SaveIcon"));
    run(3.1f);
    EXPECT_FALSE(shown("/Night/SaveIcon")) << "the save icon hides itself";

    // A night without the day's end pays but changes no day.
    inFrame([&] { sleep->Sleep(); });
    // 4 s awake, 1.5 s of fade and 0.1 s to spare, as in sleepUntilPanel. That helper is not used
    // here because by default it sets dayEnd, which the day change has just cleared and which must
    // stay false.
    run(5.6f);
    const int before = money();
    wakeUp();
    // This is the second night, whose rent is 8, and nothing is ticked.
    EXPECT_EQ(money(), before - 8);
    EXPECT_EQ(queue->section, 2);
    EXPECT_EQ(store().getInt("immigrationsection"), 2);
}

TEST_F(NightTest, TheSixthNightStoresSevenAndRunsTheEndingTheSpiesChoose) {
    struct Case {
        int spies;  // "endgamescp"
        bool normal;
        const char* panelShown;
        const char* panelHidden;
    };
    const Case cases[] = {{0, true, "/Endings/Normal", "/Endings/Spy"},
                          {4, true, "/Endings/Normal", "/Endings/Spy"},
                          {6, false, "/Endings/Spy", "/Endings/Normal"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("endgamescp " + std::to_string(c.spies));
        // Empties the store between cases. Without it the "endgametrue" key written by a normal
        // ending would still be there when the spy case expects it to be absent.
        SetUp();
        store().setInt("endgamescp", c.spies);
        // One step before the end: the single night that follows advances the section to 7, which
        // starts an ending instead of another day.
        queue->section = 6;
        sleepUntilPanel();
        wakeUp();
        EXPECT_EQ(store().getInt("immigrationsection"), 7);
        EXPECT_EQ(store().hasKey("endgametrue"), c.normal);
        EXPECT_TRUE(shown(c.panelShown));
        EXPECT_FALSE(shown(c.panelHidden));
        EXPECT_FALSE(store().hasKey("gamestart"));
    }
}

TEST_F(NightTest, DoorLatchNotesThePlayerComingHomeAfterTheDaysEnd) {
    ASSERT_TRUE(engine->loadSceneFromText(R"({"objects": [
        {"name": "ImmigrantManager", "components": [{"type": "ImmigrantManager"}]},
        {"name": "Door", "components": [{"type": "Collider", "isTrigger": true},
          {"type": "DayTimeControlDoor", "immigrationManager": "/ImmigrantManager"}]},
        {"name": "Walker", "tag": "Player", "components": [{"type": "Collider"}]},
        {"name": "Dog", "tag": "Untagged", "components": [{"type": "Collider"}]}]})",
                                          "door.json"));
    // The test has loaded a scene of its own, so it looks its objects up there and does not use
    // the pointers the fixture took in SetUp.
    auto* door = engine->findPath("/Door")->getComponent<game::DayTimeControlDoor>();
    auto* manager = engine->findPath("/ImmigrantManager")->getComponent<game::ImmigrantManager>();
    struct Case {
        const char* who;
        bool dayEnd;
        bool latchAfter;
    };
    // The latch drops only when both conditions hold: the one entering is tagged as the player and
    // the day is over. The first two cases each lack one of them.
    for (const Case& c :
         {Case{"/Walker", false, true}, Case{"/Dog", true, true}, Case{"/Walker", true, false}}) {
        SCOPED_TRACE(std::string(c.who) + (c.dayEnd ? " after the day's end" : ""));
        door->timeControl = true;
        manager->dayEnd = c.dayEnd;
        // The trigger handler is called directly, so the result does not depend on positions or on
        // a physics step.
        door->OnTriggerEnter(*engine->findPath(c.who)->getComponent<engine::Collider>());
        EXPECT_EQ(door->timeControl, c.latchAfter);
    }
}

}  // namespace
