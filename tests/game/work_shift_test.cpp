// The work shift in a small scene (scenes/test/ShiftFixture.json): the walking player stands
// facing the desk; the desk view, the locker and a runner wait hidden. The calls out to the
// parts the shift does not hold land on a probe.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/recording_audio.h"
#include "engine/ui.h"
#include "game/desk/crosshair.h"
#include "game/desk/player_desk_controller.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/immigrants/talk_panel.h"
#include "game/immigrants/work_desk_manager.h"
#include "game/progress/progress_keys.h"
#include "shift_fixture.h"

namespace test {

ENGINE_COMPONENT(ShiftProbe);

namespace {

using WorkShiftTest = ShiftTest;

TEST_F(WorkShiftTest, LookingAtTheDeskOffersTheSeatAndKeyeSitsDown) {
    wait(0.1f);
    ASSERT_FALSE(probe().tooltips.empty()) << "the hint is raised while the player looks";
    EXPECT_EQ(probe().tooltips.back(), "Press E to start working.");

    press("keye");
    EXPECT_TRUE(shift->isWork);
    EXPECT_TRUE(logged("开工"));
    EXPECT_EQ(plays("cues/sitChair"), 1);
    EXPECT_TRUE(shown("/Fader"));
    EXPECT_TRUE(object("/Fader").getComponent<engine::Animator>()->getBool("on"));
    EXPECT_FALSE(shown("/Hud"));
    EXPECT_EQ(probe().tipsIndex, 2);
    EXPECT_FALSE(shown("/Desk")) << "the view changes 1 s after the press";
    EXPECT_TRUE(shown("/Player"));

    wait(1.0f);  // EnterWork
    EXPECT_TRUE(shown("/Desk"));
    EXPECT_FALSE(shown("/Player"));
    EXPECT_TRUE(shown("/Civil"));
    EXPECT_TRUE(shown("/DeskUI"));
    EXPECT_FALSE(shown("/Hud/Info"));
    EXPECT_FALSE(object("/Table").getComponent<game::Crosshair>()->enabled());
    EXPECT_EQ(object("/Hud/Crosshair").getComponent<engine::Image>()->image, "ui/crosshair");
    EXPECT_EQ(probe().busIsJob, 1);
    EXPECT_EQ(probe().adverts, 1) << "ads are shown without the noads flag";
    EXPECT_EQ(shift->salary, 18);
}

// The timeline after the press: fade lifts at 2 s and its object goes at 3 s, the money display
// at 3.3 s; the curtain closes at 3 s with the computer remark.
TEST_F(WorkShiftTest, TheFadeTheCurtainAndTheRemarkFollowTheSeatInTime) {
    object("/Curtain").getComponent<engine::Animator>()->setBool("open", true);
    press("keye");
    auto* fade = object("/Fader").getComponent<engine::Animator>();
    auto* curtain = object("/Curtain").getComponent<engine::Animator>();
    wait(1.9f);
    EXPECT_TRUE(fade->getBool("on"));
    wait(0.2f);  // 2.1 s
    EXPECT_FALSE(fade->getBool("on"));
    EXPECT_TRUE(shown("/Fader"));
    EXPECT_TRUE(curtain->getBool("open"));
    wait(1.0f);  // 3.1 s
    EXPECT_FALSE(shown("/Fader"));
    EXPECT_FALSE(curtain->getBool("open"));
    EXPECT_EQ(probe().moneyShown, 0);
    wait(0.3f);  // 3.4 s
    EXPECT_EQ(probe().moneyShown, 1);
    const game::TalkPanel* talk = object("/Talk").getComponent<game::TalkPanel>();
    EXPECT_FALSE(talk->talkOn) << "the remark was handed to the talk panel with the curtain";
    EXPECT_EQ(object("/DeskUI/Remark").getComponent<engine::Text>()->text,
              "I have to turn on the computer!");
}

TEST_F(WorkShiftTest, NoLanguageChosenShowsNoHintOrRemarkButTheSeatStillWorks) {
    engine.store().deleteKey("english");
    wait(0.1f);
    EXPECT_TRUE(probe().tooltips.empty());
    press("keye");
    wait(5.0f);
    EXPECT_TRUE(shown("/Desk"));
    EXPECT_TRUE(object("/Talk").getComponent<game::TalkPanel>()->talkOn);
}

TEST_F(WorkShiftTest, OnlyTheDeskOffersTheSeatAndAFinishedDayOnlyLogs) {
    object("/Table").transform().setPosition({0, 1.2f, -4});  // out of the ray's 2.5 units
    wait(0.1f);
    press("keye");
    EXPECT_FALSE(shift->isWork);
    EXPECT_TRUE(probe().tooltips.empty());

    object("/Table").transform().setPosition({0, 1.2f, 4.5f});
    queue->dayEnd = true;
    wait(0.1f);
    press("keye");
    EXPECT_FALSE(shift->isWork);
    EXPECT_TRUE(logged("Day End Error"));
    EXPECT_TRUE(probe().tooltips.empty());
    EXPECT_EQ(plays("cues/sitChair"), 0);
}

// The pay by day section, fixed on sitting down; the wanted board's control from day 2 on.
TEST_F(WorkShiftTest, GettingUpPaysTheSectionsSalaryOnce) {
    struct Case {
        int section;
        int paid;
        bool wantedShown;
    } cases[] = {{1, 18, false}, {2, 24, true}, {3, 28, true}, {4, 30, true},
                 {5, 32, true},  {6, 35, true}, {7, 35, true}};  // 7 keeps the last pay
    int money = 15;
    engine.store().setInt("money", money);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        queue->section = c.section;
        queue->dayEnd = false;
        setShown("/DeskUI/Wanted", false);
        sitDown();
        EXPECT_EQ(shown("/DeskUI/Wanted"), c.wantedShown);
        shift->youCanExit = true;  // the queue's release
        press("home");
        press("home");  // a second press before the walking view is back pays nothing
        money += c.paid;
        EXPECT_EQ(game::progress::money(engine.store()), money);
        EXPECT_EQ(shift->salary, c.paid);
        wait(3.5f);
    }
}

TEST_F(WorkShiftTest, GettingUpHandsTheViewBackAndDropsWhatIsHeld) {
    sitDown();
    desk->movingHandObjName = "gunkey";  // the key in hand
    shift->youCanExit = true;
    engine.step(kFrame);
    EXPECT_TRUE(shown("/DeskUI/GoHome"));
    press("home");
    EXPECT_FALSE(shift->isWork);
    EXPECT_FALSE(shift->youCanExit);
    EXPECT_TRUE(shown("/Hud"));
    EXPECT_FALSE(shown("/DeskUI/GoHome"));
    EXPECT_EQ(plays("cues/getUpChair"), 1);
    EXPECT_TRUE(shown("/Desk")) << "the view changes 1 s after the press";
    wait(1.0f);  // ExitWork
    EXPECT_FALSE(shown("/Desk"));
    EXPECT_TRUE(shown("/Player"));
    EXPECT_FALSE(shown("/Civil"));
    EXPECT_TRUE(shown("/Hud/Info"));
    EXPECT_FALSE(shown("/DeskUI"));
    EXPECT_FALSE(shown("/DeskUI/Hand2Icon"));
    EXPECT_TRUE(object("/Table").getComponent<game::Crosshair>()->enabled());
    EXPECT_TRUE(object("/Curtain").getComponent<engine::Animator>()->getBool("open"));
    EXPECT_EQ(desk->movingHandObjName, "") << "the held key was dropped";
    EXPECT_EQ(plays("cues/winCoinSfx"), 0);
    wait(1.1f);
    EXPECT_EQ(plays("cues/winCoinSfx"), 1);

    // After the day is paid, the desk refuses the seat until the night has passed.
    queue->dayEnd = true;
    press("keye");
    EXPECT_FALSE(shift->isWork);
}

// "home" is refused until the queue has released the player and while any screen of the
// computer shows; the go-home hint shows once released, and the shut-the-computer hint only
// while neither the desktop nor a boot screen shows.
TEST_F(WorkShiftTest, LeavingIsRefusedWhileTheComputerIsOnOrTheQueueIsNotDone) {
    struct Case {
        const char* what;
        const char* screen;  // shown during the attempt; nullptr: none
        bool released;
        bool goHomeHint;
        bool shutHint;
    } cases[] = {
        {"QueueNotDone", nullptr, false, false, false},
        {"DesktopShown", "/Screens/Desktop", true, true, false},
        {"Booting", "/Screens/Boot", true, true, false},
        {"Loading", "/Screens/Loading", true, true, false},
        {"CloseUpView", "/ComputerCamera", true, true, true},
    };
    sitDown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.store().setInt("money", 0);
        shift->youCanExit = c.released;
        if (c.screen) setShown(c.screen, true);
        engine.step(kFrame);
        EXPECT_EQ(shown("/DeskUI/GoHome"), c.goHomeHint);
        EXPECT_EQ(shown("/DeskUI/ShutComputer"), c.shutHint);
        press("home");
        EXPECT_TRUE(shift->isWork);
        EXPECT_EQ(game::progress::money(engine.store()), 0);
        if (c.screen) setShown(c.screen, false);
    }
    shift->youCanExit = true;
    engine.step(kFrame);
    EXPECT_TRUE(shown("/DeskUI/ShutComputer"));
    press("home");
    EXPECT_FALSE(shift->isWork);
    EXPECT_EQ(game::progress::money(engine.store()), 18);
}

// The way-to-work hint shows only while it is the next thing to do: on foot, after the letter,
// with the day's queue still waiting, in a chosen language; it names the checkpoint.
TEST_F(WorkShiftTest, TheWayToWorkHintShowsOnlyWhileWorkIsTheNextStep) {
    struct Case {
        const char* what;
        bool letterSigned;
        bool language;
        bool dayDone;
        bool onFoot;
        bool shown;
    } cases[] = {
        {"OnTheWay", true, true, false, true, true},
        {"LetterNotRead", false, true, false, true, false},
        {"NoLanguage", true, false, false, true, false},
        {"QueueDone", true, true, true, true, false},
        {"InTheCarOrBus", true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.store().setInt("letter", c.letterSigned ? 50 : 0);
        engine.store().setInt("english", c.language ? 50 : 0);
        queue->dayEnd = c.dayDone;
        setShown("/Player", c.onFoot);
        engine.step(kFrame);
        EXPECT_EQ(shown("/WayToWork"), c.shown);
    }
    setShown("/Player", true);
    queue->dayEnd = false;
    engine.store().setInt("letter", 50);
    engine.store().setInt("english", 50);
    engine.step(kFrame);
    EXPECT_NE(object("/WayToWork").getComponent<engine::Text>()->text.find("checkpoint"),
              std::string::npos);
    sitDown();
    EXPECT_FALSE(shown("/WayToWork")) << "seated, the hint has done its work";
}

}  // namespace
}  // namespace test

namespace test {
namespace {

// The scene's isWork is the start mode: the game starts walking whatever the area files left
// shown, and a scene that starts seated has the day's pay fixed.
TEST(WorkShiftStart, TheStartModeDecidesWhichSideIsShown) {
    for (bool seated : {false, true}) {
        SCOPED_TRACE(seated);
        TempEngine env;
        engine::Engine& engine = env.engine();
        std::string error;
        ASSERT_TRUE(engine.loadScene("test/ShiftFixture", &error)) << error;
        engine.findPath("/Desk")->setActive(!seated);  // the opposite of the start mode
        engine.findPath("/Player")->setActive(seated);
        auto* shift = engine.findPath("/Shift")->getComponent<game::WorkDeskManager>();
        shift->isWork = seated;
        engine.findPath("/ImmigrantManager")->getComponent<game::ImmigrantManager>()->section = 3;
        engine.step(1.0f / 60);
        EXPECT_EQ(engine.findPath("/Desk")->activeInHierarchy(), seated);
        EXPECT_EQ(engine.findPath("/DeskUI")->activeInHierarchy(), seated);
        EXPECT_EQ(engine.findPath("/Player")->activeInHierarchy(), !seated);
        EXPECT_EQ(engine.findPath("/Hud/Info")->activeInHierarchy(), !seated);
        EXPECT_EQ(shift->salary, seated ? 28 : 0);
    }
}

}  // namespace
}  // namespace test
