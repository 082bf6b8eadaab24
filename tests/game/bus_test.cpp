// The bus: fares by day section, which destinations may be chosen, the panel's labels, and the
// rides between Home, Highway and Border that a watched ad pays for.
#include <gtest/gtest.h>

#include "engine/recording_audio.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/localization/language_flags.h"
#include "game/progress/progress_keys.h"
#include "game/town/bus_panel.h"
#include "game/town/first_person_controller.h"
#include "test_support.h"

namespace game {
namespace {

// The fare needs no scene, only the section, the slider and whether the bus waits at Highway.
// Sections 1 to 7 have fares of their own; values outside them, such as 0, 8 and -3, share one: 11
// for slider 1, 22 for slider 2 and nothing for slider 0.
TEST(BusFare, BySectionSliderAndTheHighwayBus) {
    struct Case {
        int section, slider;
        bool highwayBus;
        int fare;
    };
    const Case cases[] = {
        {1, 0, true, 4},   {1, 1, true, 0},   {1, 2, true, 4},   // section 1 at Highway
        {1, 0, false, 0},  {1, 1, false, 4},  {1, 2, false, 9},  // section 1 at an end
        {2, 1, false, 5},  {2, 2, true, 11},  {3, 0, true, 0},   // later sections ignore it
        {3, 1, false, 6},  {3, 2, false, 13}, {4, 2, false, 15}, {5, 1, true, 8},
        {5, 2, false, 16}, {6, 2, false, 18}, {7, 1, false, 10}, {7, 2, false, 20},
        {0, 1, false, 11}, {8, 2, true, 22},  {-3, 0, false, 0},  // any other section
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "section " << c.section << " slider " << c.slider
                                        << " highway bus " << c.highwayBus);
        EXPECT_EQ(BusPanel::fare(c.section, c.slider, c.highwayBus), c.fare);
    }
}

// The refused stop follows from which buses are shown. With the Highway bus alone it is the middle
// position, 1; in the other three combinations it is position 0, so a Highway bus shown beside the
// work bus no longer blocks the middle.
TEST(BusFare, TheTravelButtonRefusesTheStopWhereTheBusWaits) {
    struct Case {
        bool highwayBus, workBus;
        bool allowed[3];  // for slider 0, 1, 2
    };
    const Case cases[] = {
        {false, false, {false, true, true}},  // at Home (or Border): not the near end
        {false, true, {false, true, true}},   // at Border
        {true, false, {true, false, true}},   // at Highway: not Highway
        {true, true, {false, true, true}},    // both shown, after the shift started
    };
    for (const Case& c : cases)
        for (int slider = 0; slider < 3; ++slider) {
            SCOPED_TRACE(testing::Message() << "highway " << c.highwayBus << " work " << c.workBus
                                            << " slider " << slider);
            EXPECT_EQ(BusPanel::travelAllowed(slider, c.highwayBus, c.workBus), c.allowed[slider]);
        }
}

// Loads the travel scene with a language, some money and the bus at Home. A ride takes its steps
// from elapsed time, so the tests advance the engine by set amounts and look at the scene in
// between.
class BusRide : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(env.engine().loadScene("test/Travel", &error)) << error;
        writeLanguage(env.engine().store(), kEnglish);
        // Enough for the dearest section 1 fare, 9. With too little money TravelRewarded would pay
        // the fare in instead of starting the ride.
        progress::addMoney(env.engine().store(), 20);
        test::run(env.engine(), 1);
        bus = env.engine().findPath("/Bus")->getComponent<BusPanel>();
        player = env.engine().findPath("/Player")->getComponent<FirstPersonController>();
        ASSERT_TRUE(bus && player);
    }
    // The flag is static and outlives the engine. A test that ends with the panel open, such as
    // the one without money, would otherwise leave the mouse stuck for the next test.
    void TearDown() override { FirstPersonController::mouseStuck = false; }

    // The fare label shows the fare worked out in the frame before, so two frames pass.
    void choose(int slider) {
        bus->stationSlider->setValue(static_cast<float>(slider));
        test::run(env.engine(), 2.0f / 60);
    }
    // Sets the section on the manager itself; the frame that follows lets the scene see it before
    // the fare is read.
    void setSection(int section) {
        env.engine().findPath("/ImmigrantManager")->getComponent<ImmigrantManager>()->section =
            section;
        test::run(env.engine(), 1.0f / 60);
    }
    // Opens the panel, picks the destination and lets the ad pay; the ride takes 3 s.
    void ride(int slider) {
        // The destination is chosen after opening and before the reward, because the ride goes
        // where the slider stands when the ad has paid. The extra 0.2 s leaves room for the last
        // step to finish.
        bus->OpenPanel();
        choose(slider);
        bus->TravelRewarded();
        test::run(env.engine(), 3.2f);
    }
    bool shown(const char* path) { return env.engine().findPath(path)->activeSelf(); }
    engine::Vec3 at(const char* path) {
        return env.engine().findPath(path)->transform().position();
    }
    int money() { return progress::money(env.engine().store()); }
    std::string label(const char* path) {
        return env.engine().findPath(path)->getComponent<engine::Text>()->text;
    }

    test::TempEngine env;
    BusPanel* bus = nullptr;
    FirstPersonController* player = nullptr;
};

// Follows one ride through its stages: the panel gives way to the fader at once, player and car
// are moved by 1.1 s, control is back by 2.1 s and the fader is gone by 3.1 s. Then the same ride
// is taken back.
TEST_F(BusRide, FromHomeToBorderOnTheFirstDay) {
    const int before = money();
    bus->OpenPanel();
    EXPECT_TRUE(player->stuck);
    EXPECT_TRUE(FirstPersonController::mouseStuck);
    EXPECT_TRUE(shown("/BusCanvas/Panel"));
    choose(2);
    // Section 1, slider 2 and no bus at Highway give 9, as in the fare table.
    EXPECT_EQ(bus->fee, 9);
    EXPECT_EQ(label("/BusCanvas/Panel/StationText"), "Border");
    EXPECT_EQ(label("/BusCanvas/Panel/FeeText"), "9 元");
    EXPECT_EQ(label("/BusCanvas/Panel/MoneyText"), std::to_string(before));
    EXPECT_TRUE(bus->travelButton->interactable);

    bus->TravelRewarded();
    EXPECT_EQ(money(), before);  // the ad paid the fare
    EXPECT_FALSE(shown("/BusCanvas/Panel"));
    EXPECT_TRUE(shown("/BusCanvas/Fader"));
    EXPECT_TRUE(bus->fader->getBool("on"));
    test::run(env.engine(), 1.1f);
    test::expectNear(at("/Player"), at("/Bus/WorkPos"), 0.05f);
    test::expectNear(at("/Car"), at("/Bus/CarWorkPos"), 0.3f);
    EXPECT_FALSE(bus->busIsHome);
    EXPECT_TRUE(shown("/Bus/WorkBus"));
    EXPECT_FALSE(shown("/Bus/HomeBus"));
    EXPECT_FALSE(shown("/Bus/HighwayBus"));
    EXPECT_TRUE(player->stuck);  // until the fade lifts
    test::run(env.engine(), 1.0f);
    EXPECT_FALSE(player->stuck);
    EXPECT_FALSE(FirstPersonController::mouseStuck);
    EXPECT_FALSE(bus->fader->getBool("on"));
    test::run(env.engine(), 1.0f);
    EXPECT_FALSE(shown("/BusCanvas/Fader"));
    EXPECT_EQ(env.engine().recordedAudio().count("cues/truckSfx"), 1);

    // At Border the slider reads from the near end; the way back costs the same.
    bus->OpenPanel();
    // The slider counts from where the bus stands, not from Home: at Border, 0 is Border and 2 is
    // Home. That is why position 0 is the refused one at both ends.
    choose(0);
    EXPECT_EQ(label("/BusCanvas/Panel/StationText"), "Border");
    EXPECT_FALSE(bus->travelButton->interactable);
    choose(2);
    EXPECT_EQ(label("/BusCanvas/Panel/StationText"), "Home");
    bus->TravelRewarded();
    test::run(env.engine(), 3.2f);
    test::expectNear(at("/Player"), at("/Bus/HomePos"), 0.05f);
    EXPECT_TRUE(bus->busIsHome);
    EXPECT_TRUE(shown("/Bus/HomeBus"));
    EXPECT_EQ(money(), before);
}

TEST_F(BusRide, ViaTheHighwayStop) {
    ride(1);
    test::expectNear(at("/Player"), at("/Bus/HighwayPos"), 0.05f);
    test::expectNear(at("/Car"), at("/Bus/CarHighwayPos"), 0.3f);
    EXPECT_TRUE(shown("/Bus/HighwayBus"));
    // After a ride just one of the three buses is left showing, the one at the stop reached.
    EXPECT_FALSE(shown("/Bus/HomeBus") || shown("/Bus/WorkBus"));

    // Section 1 at Highway: both ends cost 4, Highway itself cannot be chosen.
    bus->OpenPanel();
    for (int slider : {0, 2}) {
        choose(slider);
        EXPECT_EQ(bus->fee, 4);
        EXPECT_TRUE(bus->travelButton->interactable);
    }
    choose(1);
    EXPECT_FALSE(bus->travelButton->interactable);
    // Section 3 at Highway: going home is free, but still goes through the ad.
    setSection(3);
    // The panel is still open from before, so only the slider has to move. Position 0 is Home when
    // seen from Highway.
    choose(0);
    EXPECT_EQ(bus->fee, 0);
    EXPECT_TRUE(bus->travelButton->interactable);
    // Exit closes without a ride and must let the player go again; the next ride then opens the
    // panel afresh.
    bus->Exit();
    EXPECT_FALSE(player->stuck);

    // Section 3 is still set, so this ride costs 13, which the money from SetUp covers.
    ride(2);
    test::expectNear(at("/Player"), at("/Bus/WorkPos"), 0.05f);
    EXPECT_TRUE(shown("/Bus/WorkBus"));
    EXPECT_FALSE(shown("/Bus/HighwayBus"));
}

TEST_F(BusRide, WithNoMoneyTheAdAddsTheFareAndNoRideStarts) {
    // Takes away exactly what is there, so that the balance is 0 and any later amount comes from
    // the ad.
    progress::addMoney(env.engine().store(), -money());
    const engine::Vec3 start = at("/Player");
    bus->OpenPanel();
    choose(2);
    bus->TravelRewarded();
    // 0 plus the fare of 9. The panel stays open, so the player can now ask for the ride again.
    EXPECT_EQ(money(), 9);
    EXPECT_TRUE(shown("/BusCanvas/Panel"));
    // Waits as long as a whole ride would take, to show that none was started and merely delayed.
    test::run(env.engine(), 3.2f);
    test::expectNear(at("/Player"), start, 0.05f);
    EXPECT_TRUE(bus->busIsHome);
    EXPECT_EQ(env.engine().recordedAudio().count("cues/truckSfx"), 0);
}

// BusIsJob and BusIsHome swap the Home and Border buses without a ride and never touch the Highway
// bus. Two buses can thus be shown together, which is the last row of the travel button's table.
TEST_F(BusRide, NightsAndShiftsMoveTheBusButLeaveTheHighwayBus) {
    ride(1);
    bus->BusIsJob();
    EXPECT_FALSE(bus->busIsHome);
    EXPECT_TRUE(shown("/Bus/WorkBus") && shown("/Bus/HighwayBus"));
    bus->BusIsHome();
    EXPECT_TRUE(bus->busIsHome);
    EXPECT_TRUE(shown("/Bus/HomeBus") && shown("/Bus/HighwayBus"));
    EXPECT_FALSE(shown("/Bus/WorkBus"));
}

TEST_F(BusRide, WithoutALanguageTheStationLabelIsLeftAlone) {
    // Clears the whole store, the language flag and the money with it. The section is kept by the
    // manager, so the fare is still that of section 1.
    env.engine().store().deleteAll();
    env.engine().findPath("/BusCanvas/Panel/StationText")->getComponent<engine::Text>()->text =
        "kept";
    // The panel was never opened: the labels are refreshed by the frames alone. The fare of 4
    // shows that the refresh did run and passed over the station's name only.
    choose(1);
    EXPECT_EQ(label("/BusCanvas/Panel/StationText"), "kept");
    EXPECT_EQ(label("/BusCanvas/Panel/FeeText"), "4 元");
}

}  // namespace
}  // namespace game
