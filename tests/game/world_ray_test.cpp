// The world ray: what it says about the object the walking player looks at, and what the
// interact button does with doors, drawers, the bed, medicine, gasoline, the newspaper, the
// letter, the family and the objects it hands over.
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/immigrants/queue_stand_ins.h"
#include "game/town/first_person_controller.h"
#include "world_fixture.h"

namespace test {
namespace {

using WorldRayTest = WorldTest;

// The object passed in must be the one that carries the Animator, which may be a parent of the
// part the ray hits; the pointer is used without a null check.
bool doorOpen(engine::GameObject& door) {
    return door.getComponent<engine::Animator>()->getBool("open");
}

TEST_F(WorldRayTest, ReachEndsAtTwoAndAHalfUnitsAndOutOfReachClearsEverything) {
    // A counter of 11 makes the wife sick, so a hit must show the medicine icon as well as the
    // health one.
    setBound("/Night", "SleepPanel", "wifeSickPoint", 11);
    struct Case {
        float distance;  // from the eye to the front face of the wife's unit box
        bool hit;
    };
    // The two distances lie 0.05 on either side of the 2.5 limit, so a small change of the reach
    // fails one of them.
    for (Case c : {Case{2.45f, true}, Case{2.55f, false}}) {
        SCOPED_TRACE(c.distance);
        aimAndStep("/Beans");  // shows a label, the use crosshair and the hand
        // The box is one unit deep, so its centre lies 0.5 behind the front face: 2.45 becomes
        // 2.95 and 2.55 becomes 3.05.
        aim("/Wife", c.distance + 0.5f);
        engine.step(kFrame);
        EXPECT_EQ(ray->hit.object.get() != nullptr, c.hit);
        EXPECT_EQ(family().empty(), !c.hit);
        EXPECT_EQ(shown("/HUD/Health"), c.hit);
        EXPECT_EQ(shown("/HUD/GiveMedicine"), c.hit);
        // These would also hold on a fresh HUD; the look at the beans just before makes them prove
        // that a miss clears what the last hit showed.
        if (!c.hit) {
            EXPECT_EQ(info(), "");
            EXPECT_EQ(crosshairImage(), "hud/crosshair");
            EXPECT_FALSE(shown("/HUD/HandIcon"));
        }
    }
}

// The info label shows a town object's name; desk items say nothing here and keep the plain
// crosshair; any pointer marker of the town gives the use crosshair; Handicon shows the hand.
TEST_F(WorldRayTest, InfoLabelCrosshairAndHandFollowTheMarkers) {
    struct Case {
        const char* path;
        const char* label;
        const char* crosshair;
        bool hand;
    };
    const Case cases[] = {
        {"/Beans", "Tin of beans", "hud/crosshair_use", true},
        {"/DeskThing", "", "hud/crosshair", false},
        {"/Marked", "", "hud/crosshair_use", false},
        {"/Wall", "", "hud/crosshair", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The beans set label, use crosshair and hand before each row, so an empty label or plain
        // crosshair has to come from the row's own object.
        aimAndStep("/Beans");
        aimAndStep(c.path);
        EXPECT_EQ(info(), c.label);
        EXPECT_EQ(crosshairImage(), c.crosshair);
        EXPECT_EQ(shown("/HUD/HandIcon"), c.hand);
        EXPECT_EQ(family(), "");
    }
}

// Each kind opens and closes through its animator's "open", with its own sounds and lock time;
// a press during the lock is ignored.
TEST_F(WorldRayTest, DoorsAndTheDrawerToggleOncePerLockWithTheirSounds) {
    struct Case {
        const char* aimAt;
        // The ray can hit a child while the animator sits on its parent: the wooden door is aimed
        // at by its leaf, but "open" is read from "/Door".
        const char* animated;
        // Seconds after an accepted press during which further presses are ignored.
        float lock;
        const char* openCue;
        float openVolume;
        const char* closeCue;
        float closeVolume;
        const char* hint;
    };
    const Case cases[] = {
        {"/Door/Leaf", "/Door", 1.0f, "cues/wood_doorOpen", 0.3f, "cues/wood_doorClose", 0.25f,
         "Press E to Interact the door."},
        {"/GasDoor", "/GasDoor", 1.3f, "cues/gasDoorOpen", 0.3f, "cues/gasDoorClose", 0.25f,
         "Press E to Interact the door."},
        {"/MetalDoor", "/MetalDoor", 1.4f, "cues/metalDoorOpen", 0.8f, "cues/metalDoorClose", 0.8f,
         "Press E to Interact the door."},
        {"/Drawer", "/Drawer", 1.3f, "cues/drawerOpen", 0.6f, "cues/drawerClose", 0.6f,
         "Press E to Interact the drawer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aimAt);
        engine::GameObject& door = object(c.animated);
        aimAndStep(c.aimAt);
        EXPECT_EQ(info(), "Open");
        EXPECT_EQ(hintText(), c.hint);
        press();
        EXPECT_TRUE(doorOpen(door));
        // For the wooden door this presses again about 0.85 s into its 1 s lock; the 0.2 s waited
        // further down brings the next press past the end of it.
        wait(c.lock - 0.15f);
        press();  // still locked
        EXPECT_TRUE(doorOpen(door));
        // The label follows the door's state and not the lock: it offers "Close" although a press
        // would still be ignored.
        EXPECT_EQ(info(), "Close");
        wait(0.2f);
        press();
        EXPECT_FALSE(doorOpen(door));
        wait(0.2f);
        // One play of each cue also shows that the ignored press made no sound.
        EXPECT_EQ(plays(c.openCue, c.openVolume), 1);
        EXPECT_EQ(plays(c.closeCue, c.closeVolume), 1);
        // The lock is shared by all four rows, so the one started by the closing press must run
        // out before the next row's first press.
        wait(c.lock);
    }
}

TEST_F(WorldRayTest, OneLockForAllDoorsAndDrawers) {
    aimAndStep("/MetalDoor");
    press();
    ASSERT_TRUE(doorOpen(object("/MetalDoor")));
    // The metal door locks for 1.4 s. The drawer is tried after about 1.2 s and again 0.3 s later,
    // at about 1.5 s, when the lock has run out.
    wait(1.2f);
    aimAndStep("/Drawer");
    press();
    EXPECT_FALSE(doorOpen(object("/Drawer"))) << "within 1.4 s of the metal door";
    wait(0.3f);
    // This also shows that the refused press started no lock of its own: the drawer's 1.3 s would
    // still be running here.
    press();
    EXPECT_TRUE(doorOpen(object("/Drawer")));
}

TEST_F(WorldRayTest, TheBedSleepsOnlyAfterTheDaysQueueIsDone) {
    auto* queue = object("/Queue").getComponent<game::ImmigrantManager>();
    // While the queue is not done the bed only explains itself: no hint is raised and a press must
    // not reach the sleep call.
    queue->dayEnd = false;
    aimAndStep("/Bed");
    EXPECT_EQ(info(), "I can't waste time with sleep. I must work.");
    EXPECT_FALSE(hintIn());
    press();
    EXPECT_EQ(probe->sleeps, 0);

    queue->dayEnd = true;
    // The ray reads the queue's state as it steps, so the new label needs a frame after the flag
    // changes.
    engine.step(kFrame);
    EXPECT_EQ(info(), "Sleep!");
    EXPECT_EQ(hintText(), "Press E to sleep");
    // The button is held for exactly one frame by hand, so that the checks below see the frame of
    // the use itself, in which the label and crosshair are already cleared.
    engine.input().setButton("keye", true);
    engine.step(kFrame);
    engine.input().setButton("keye", false);
    EXPECT_EQ(probe->sleeps, 1);
    EXPECT_EQ(info(), "");
    EXPECT_EQ(crosshairImage(), "hud/crosshair");
    // The cue is counted one frame after the press, unlike the sleep call, which is checked at
    // once.
    engine.step(kFrame);
    EXPECT_EQ(plays("cues/enterbed", 1.0f), 1);
}

TEST_F(WorldRayTest, MedicineIsBoughtWithExactlyItsPriceAndNotWithLess) {
    struct Case {
        int money;
        bool buys;
        const char* label;
    };
    for (Case c : {Case{10, true, "Buy medicine  10 grevnes"},
                   Case{9, false, "You're too poor to get this"}}) {
        SCOPED_TRACE(c.money);
        // A purchase removes the bottle from the scene, so each case empties the scene and builds
        // the fixture again before it sets its own money.
        ASSERT_TRUE(engine.loadSceneFromText("{\"objects\": []}", "empty.json"));
        SetUp();
        engine.store().setInt("money", c.money);
        aimAndStep("/Medicine");
        EXPECT_EQ(info(), c.label);
        // The hint appears only when the press would work: with 9 grevnes the label explains the
        // refusal and no hint is raised.
        EXPECT_EQ(hintIn(), c.buys);
        press();
        // The price is 10, so 10 - 10 leaves 0, while a refused buyer keeps all 9.
        EXPECT_EQ(engine.store().getInt("money"), c.buys ? 0 : c.money);
        EXPECT_EQ(ray->medicineCount, c.buys ? 1 : 0);
        EXPECT_EQ(engine.findPath("/Medicine") == nullptr, c.buys) << "the bottle bought is gone";
        EXPECT_EQ(shown("/HUD/CurePotion"), c.buys);
        if (c.buys) {
            EXPECT_EQ(text("/HUD/CurePotion/Count"), "1");
            EXPECT_EQ(plays("cues/buyMedicine", 0.3f), 1);
            wait(2.05f);
            EXPECT_FALSE(shown("/HUD/CurePotion")) << "the indicator hides after 2 s";
        }
    }
}

TEST_F(WorldRayTest, GasolineIsSoldOnlyBelowNinetyAndFillsBothFuelValues) {
    struct Case {
        int money;
        float fuel;
        const char* label;
        bool buys;
    };
    // Each refusal has a single cause: at 90 the money would be enough, and with 13 the tank, at
    // 10, is low enough. The first row passes both limits by the smallest step, 89.9 being just
    // under 90 and 14 the exact price.
    const Case cases[] = {
        {14, 89.9f, "Buy gas  14 grevnes", true},
        {14, 90, "You already have gas", false},
        {13, 10, "You're too poor to get this", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(engine.loadSceneFromText("{\"objects\": []}", "empty.json"));
        SetUp();
        engine.store().setInt("money", c.money);
        // The car keeps its fuel in two fields. Both start at the same value and both are checked,
        // so a sale that fills only one of them fails.
        setBound("/Car", "RearWheelDrive", "fuel", c.fuel);
        setBound("/Car", "RearWheelDrive", "fuelCount", c.fuel);
        aimAndStep("/Gasolina");
        EXPECT_EQ(info(), c.label);
        press();
        EXPECT_EQ(engine.store().getInt("money"), c.buys ? 0 : c.money);
        // A sale sets the tank to 100 whatever was left in it; a refusal leaves the amount as it
        // was.
        EXPECT_FLOAT_EQ(boundNumber("/Car", "RearWheelDrive", "fuel"), c.buys ? 100 : c.fuel);
        EXPECT_FLOAT_EQ(boundNumber("/Car", "RearWheelDrive", "fuelCount"), c.buys ? 100 : c.fuel);
        EXPECT_EQ(engine.findPath("/Gasolina") == nullptr, c.buys);
    }
}

TEST_F(WorldRayTest, ASickMemberTakesOneBottleAndAHealthyOneNone) {
    // The limit lies between 10 and 11: a counter of 10 still counts as healthy, 11 as infected.
    setBound("/Night", "SleepPanel", "wifeSickPoint", 10);
    aimAndStep("/Wife");
    EXPECT_EQ(family(), "healthy");
    EXPECT_TRUE(shown("/HUD/Health"));
    EXPECT_FALSE(shown("/HUD/GiveMedicine"));
    // With a bottle in hand, the refusal can only come from the counter and not from a lack of
    // medicine.
    ray->medicineCount = 1;
    press();
    EXPECT_EQ(ray->medicineCount, 1) << "a counter of 10 needs no medicine";

    setBound("/Night", "SleepPanel", "wifeSickPoint", 11);
    ray->medicineCount = 0;
    engine.step(kFrame);
    EXPECT_EQ(family(), "Infected - (need medication)");
    EXPECT_EQ(hintText(), "Press E to give medicine!");
    EXPECT_TRUE(shown("/HUD/GiveMedicine"));
    press();
    // Without a bottle the press cures nothing; it only brings up the indicator with its count of
    // 0.
    EXPECT_EQ(boundNumber("/Night", "SleepPanel", "wifeSickPoint"), 11);
    EXPECT_TRUE(shown("/HUD/CurePotion")) << "no bottle: the indicator shows 0";
    EXPECT_EQ(text("/HUD/CurePotion/Count"), "0");

    ray->medicineCount = 1;
    // One frame by hand again, because the cure shows in two steps: counter, bottle and icon
    // change on this frame, the family text only on the next.
    engine.input().setButton("keye", true);
    engine.step(kFrame);
    engine.input().setButton("keye", false);
    EXPECT_EQ(boundNumber("/Night", "SleepPanel", "wifeSickPoint"), 0);
    EXPECT_EQ(ray->medicineCount, 0);
    // The text still shows the state from before the cure, although the counter is already 0.
    EXPECT_EQ(family(), "Infected - (need medication)");
    EXPECT_FALSE(shown("/HUD/GiveMedicine"));
    engine.step(kFrame);
    EXPECT_EQ(family(), "healthy") << "the next frame reads the cleared counter";
    EXPECT_EQ(plays("cues/drinkPotion", 0.5f), 1);
}

TEST_F(WorldRayTest, EachMemberHasItsOwnCounter) {
    // Only the son's counter is raised; the wife must still read as healthy, so the ray may not
    // mix up the members' counters.
    setBound("/Night", "SleepPanel", "sonSickPoint", 20);
    aimAndStep("/Wife");
    EXPECT_EQ(family(), "healthy");
    aimAndStep("/Son");
    EXPECT_EQ(family(), "Infected - (need medication)");
    // Looking at something that is no family member must clear both the text and the health icon
    // left by the son.
    aimAndStep("/Wall");
    EXPECT_EQ(family(), "");
    EXPECT_FALSE(shown("/HUD/Health"));
}

// The newspaper and the letter open their pages and hold the player; the letter is not opened
// over the newspaper.
TEST_F(WorldRayTest, PagesOpenOnceAndTheLetterNotOverTheNewspaper) {
    // "stuck" is the flag that holds the player while a page is open; both pages must raise it.
    auto* motor = object("/Player").getComponent<game::FirstPersonController>();
    aimAndStep("/Newspaper");
    EXPECT_EQ(hintText(), "Press E to read newspaper!");
    press();
    EXPECT_TRUE(shown("/NewspaperPage"));
    EXPECT_TRUE(motor->stuck);
    press();
    EXPECT_EQ(plays("cues/newspaper", 0.5f), 1) << "a second press over the open page does nothing";

    // The newspaper page is still open here, so the press on the letter must be ignored.
    aimAndStep("/Letter");
    press();
    EXPECT_FALSE(shown("/LetterPage"));

    // The test closes the page itself: it hides the page and also releases the player, so the
    // letter starts from a free state.
    object("/NewspaperPage").setActive(false);
    motor->stuck = false;
    aimAndStep("/Letter");
    EXPECT_EQ(hintText(), "Press E to read letter!");
    press();
    EXPECT_TRUE(shown("/LetterPage"));
    EXPECT_TRUE(motor->stuck);
    // Opening the letter also moves the tips on to index 1.
    EXPECT_EQ(boundNumber("/Tips", "GameTips", "tipsIndex"), 1);
    // Both pages share one cue and differ in volume, 0.5 for the newspaper and 0.2 for the letter.
    // A count of 1 here shows too that the blocked press was silent.
    EXPECT_EQ(plays("cues/newspaper", 0.2f), 1);
}

TEST_F(WorldRayTest, TablesAndTheBusAreHandedOverOnThePress) {
    struct Case {
        const char* path;
        const char* label;
        const char* hint;
        // A pointer to the probe's counter for this row, so the loop can check that the press
        // reached the right receiver.
        int WorldRayProbe::*calls;
    };
    const Case cases[] = {
        {"/Heads", "Play heads or tails!", "Press E to Play heads or tails!",
         &WorldRayProbe::heads},
        {"/Horses", "Play horse bet!", "Press E to Play horse bet!", &WorldRayProbe::horses},
        {"/Bus", "", "Press E to enter bus!", &WorldRayProbe::buses},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The bus leaves the label as step 4 wrote it: the name shown a moment ago is cleared.
        aimAndStep("/Beans");
        aimAndStep(c.path);
        EXPECT_EQ(info(), c.label);
        EXPECT_EQ(hintText(), c.hint);
        // Looking alone must not hand anything over; the counter may rise only on the press.
        EXPECT_EQ(probe->*c.calls, 0);
        // A single frame with the button down must give exactly one call, with the label cleared
        // on that same frame.
        engine.input().setButton("keye", true);
        engine.step(kFrame);
        engine.input().setButton("keye", false);
        EXPECT_EQ(probe->*c.calls, 1);
        EXPECT_EQ(info(), "");
    }
}

TEST_F(WorldRayTest, TheCarDoorShowsTheHandUnlessGettingInOrAtTheDesk) {
    struct Case {
        bool entering;
        bool atDesk;
        bool hand;
    };
    // Either condition alone is enough to hide the hand and the label.
    for (Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "entering " << c.entering << " desk " << c.atDesk);
        // Both flags outlive a case, so each case writes both of them, including the false ones.
        object("/CarAnim").getComponent<engine::Animator>()->setBool("enter", c.entering);
        object("/Shift").getComponent<game::WorkDeskManager>()->isWork = c.atDesk;
        // The wall clears the hand that the case before may have left, so what shows at the car
        // door comes from this case's flags.
        aimAndStep("/Wall");
        aimAndStep("/CarDoor");
        EXPECT_EQ(shown("/HUD/HandIcon"), c.hand);
        EXPECT_EQ(info(), c.hand ? "Enter Car" : "");
    }
}

// Without a language nothing is written and no hint is raised, but the button still acts;
// the medicine hint for the family is English and raised all the same.
TEST_F(WorldRayTest, WithoutALanguageTextsStayUnwrittenButActionsHappen) {
    // With English switched off no language is chosen, so texts that depend on one cannot be
    // found.
    engine.store().setInt("english", 0);
    aimAndStep("/Beans");
    // The label must be filled first; otherwise the empty one at the door would not prove that it
    // was cleared.
    ASSERT_EQ(info(), "Tin of beans") << "an object's own name needs no language";
    aimAndStep("/Door/Leaf");
    EXPECT_EQ(info(), "") << "cleared for the unnamed door, and no Open written";
    EXPECT_FALSE(hintIn());
    press();
    EXPECT_TRUE(doorOpen(object("/Door")));

    setBound("/Night", "SleepPanel", "wifeSickPoint", 11);
    aimAndStep("/Wife");
    // The family text stays empty although the counter of 11 marks the wife as sick; only the hint
    // tells the player.
    EXPECT_EQ(family(), "");
    EXPECT_EQ(hintText(), "Press E to give medicine!");
}

TEST_F(WorldRayTest, PriceLabelsEndInTheLanguagesCurrencyWord) {
    struct Case {
        const char* flag;
        const char* label;
    };
    const Case cases[] = {
        {"simplifiedchinese", "购买药品  10 元钱"},
        {"german", "Medizin kaufen  10 Grevnes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        // The flags stay set from row to row, so all three are cleared before the row's own is
        // raised and exactly one of them is on.
        engine.store().setInt("english", 0);
        engine.store().setInt("simplifiedchinese", 0);
        engine.store().setInt("german", 0);
        engine.store().setInt(c.flag, 50);
        aimAndStep("/Medicine");
        EXPECT_EQ(info(), c.label);
    }
}

}  // namespace
}  // namespace test
