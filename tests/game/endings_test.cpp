// The endings' page sequences and the return to the menu, and the money display with the map.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input.h"
#include "game/progress/canvas_manager.h"
#include "game/town/first_person_controller.h"
#include "night_fixture.h"

namespace {

using test::NightTest;

// Plays the endings from a stored key to the last page and checks what is on screen, what is heard
// and what is left in the store. A test writes the ending's key first, because EndGamePanel picks
// its sequences by the keys it finds, and then moves the engine's clock and looks the pages up by
// path. Leaving through the menu button starts the same way but ends in another scene, where the
// ending's objects no longer exist. The money display, the map and the translated captions are
// driven through the same fixture.
struct Sequence {
    const char* key;  // the only ending key stored
    const char* panel;
    // The page expected on top after 0, 6, 12 and 18 s (nullptr: the list has ended).
    std::vector<const char*> pages;
};

TEST_F(NightTest, EachEndingShowsItsPagesSixSecondsApartAndEndsTheSavedGame) {
    const Sequence sequences[] = {
        {"endgametrue",
         "/Endings/Normal",
         {"/Endings/Normal/Page0", "/Endings/Normal/Page1", "/Endings/Normal/Page2",
          "/Endings/Closing/Page"}},
        {"endgamescp",
         "/Endings/Spy",
         {"/Endings/Spy/Page0", "/Endings/Spy/Page1", "/Endings/Spy/Page2",
          "/Endings/Closing/Page"}},
        {"endgamefamilydead",
         "/Endings/Family",
         {"/Endings/Family/Page0", "/Endings/Family/Page1", "/Endings/Family/Page2"}},
        {"endgamemoneyfinish",
         "/Endings/Money",
         {"/Endings/Money/Page0", "/Endings/Money/Page1", "/Endings/Money/Page2"}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.key);
        // The framework has already called SetUp once for this test; calling it again starts each
        // row from the fixture's setup instead of from the previous ending.
        SetUp();
        // One key is stored as 6 and the others as 50, so a value well below 50 must also count as
        // set. The std::string makes this a comparison of text; two plain char pointers would
        // compare addresses.
        store().setInt(s.key, s.key == std::string("endgamescp") ? 6 : 50);
        inFrame([&] { endings->EndGamePanel(); });
        EXPECT_FALSE(store().hasKey("gamestart")) << "gone from the first page on";
        EXPECT_TRUE(shown(s.panel));
        const std::vector<engine::ObjectRef>* lists[] = {
            &endings->endGameTrueObjects, &endings->endGameScpObjects,
            &endings->endGameFamilyDeadObjects, &endings->endGameMoneyFinishObjects};
        const double start = engine->time().time;
        // Targets are counted from start and not from the previous wait, so the fraction of a
        // frame by which a loop overshoots does not add up over the pages. runTo(0) takes no step,
        // so page 0 is checked right after EndGamePanel.
        auto runTo = [&](double seconds) {
            while (engine->time().time < start + seconds) step();
        };
        for (size_t page = 0; page < s.pages.size(); ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            runTo(6.0 * page);
            EXPECT_TRUE(shown(s.pages[page]));
            for (const auto* list : lists)
                for (const engine::ObjectRef& other : *list) {
                    // The expected page is recognised by its address, so it is skipped in
                    // whichever list holds it, while every other page of all four endings must be
                    // hidden.
                    if (other.get() == &object(s.pages[page])) continue;
                    EXPECT_FALSE(other->activeInHierarchy()) << other->path();
                }
            EXPECT_EQ(engine->recordedAudio().count("cues/switchWet"), static_cast<int>(page) + 1);
            runTo(6.0 * page + 5.9);
            EXPECT_TRUE(shown(s.pages[page])) << "a page stays 6 s";
        }
        EXPECT_TRUE(shown(s.pages.back())) << "the last page stays";
        // Longer than three page times: a sequence that wrapped round or went on would change the
        // page or add another sound by then.
        run(20);
        EXPECT_TRUE(shown(s.pages.back()));
        EXPECT_EQ(engine->recordedAudio().count("cues/switchWet"),
                  static_cast<int>(s.pages.size()));
        // The counts above start from zero for each ending, so the sounds of this one must not be
        // left for the next row.
        engine->recordedAudio().clear();
    }
}

TEST_F(NightTest, TwoEndingKeysRunBothSequencesEachOnItsOwnPages) {
    store().setInt("endgamefamilydead", 50);
    store().setInt("endgamemoneyfinish", 50);
    inFrame([&] { endings->EndGamePanel(); });
    EXPECT_EQ(endings->panelCount, 3);
    EXPECT_TRUE(shown("/Endings/Family/Page0"));
    EXPECT_TRUE(shown("/Endings/Money/Page0"));
    // Just past the first change at 6 s; both sequences must have moved on by one page.
    run(6.1f);
    EXPECT_TRUE(shown("/Endings/Family/Page1"));
    EXPECT_TRUE(shown("/Endings/Money/Page1"));
    EXPECT_FALSE(shown("/Endings/Normal"));
}

TEST_F(NightTest, MenuDuringThePagesReturnsToTheMenuAtOnce) {
    store().setInt("endgamemoneyfinish", 50);
    inFrame([&] { endings->EndGamePanel(); });
    run(3);
    // Set by hand so that the false expected below can only come from the way back to the menu.
    game::FirstPersonController::mouseStuck = true;
    store().setInt("gamestart", 50);  // even if something wrote it again, Menu clears it
    object("/Endings/Money/MenuButton").getComponent<engine::Button>()->click();
    EXPECT_EQ(engine->sceneName(), "Menu");
    EXPECT_NE(engine->findPath("/MenuProbe"), nullptr);
    EXPECT_EQ(engine->findPath("/Endings"), nullptr);
    EXPECT_FALSE(game::FirstPersonController::mouseStuck);
    EXPECT_FALSE(store().hasKey("gamestart"));
    EXPECT_EQ(engine->recordedAudio().count("cues/gamblingClick"), 1);
    EXPECT_EQ(store().getInt("endgamemoneyfinish"), 50) << "the other keys stay until New Game";
}

TEST_F(NightTest, TabShowsTheMoneyForTwoAndAHalfSecondsAndMTogglesTheMap) {
    setMoney(42);
    auto tap = [&](engine::Key key) {
        engine->input().setKey(key, true);
        step();
        engine->input().setKey(key, false);
        step();
    };
    step();
    EXPECT_FALSE(shown("/ProgressHud/Money"));
    EXPECT_EQ(label("/ProgressHud/Money/Amount"), "42");

    tap(engine::Key::Tab);
    EXPECT_TRUE(shown("/ProgressHud/Money"));
    // The first tap opens the display for 2.5 s. The second comes at about 1.5 s, and 1 s later
    // the display must be gone; had the second tap started the time again, it would stay until
    // about 4 s.
    run(1.5f);
    tap(engine::Key::Tab);  // while it shows: not made longer
    run(1.0f);
    EXPECT_FALSE(shown("/ProgressHud/Money"));

    engine->input().setKey(engine::Key::Tab, true);  // held down: 2.5 s all the same
    run(3);
    EXPECT_FALSE(shown("/ProgressHud/Money"));
    engine->input().setKey(engine::Key::Tab, false);

    inFrame([] { game::CanvasManager::Instance->OpenMoneyNoTab(); });
    // The amount changes after the display has opened, so the label has to follow the money while
    // it is visible.
    setMoney(7);
    step();
    EXPECT_TRUE(shown("/ProgressHud/Money"));
    EXPECT_EQ(label("/ProgressHud/Money/Amount"), "7");
    run(2.6f);
    EXPECT_FALSE(shown("/ProgressHud/Money"));

    tap(engine::Key::M);
    EXPECT_TRUE(shown("/ProgressHud/Map"));
    tap(engine::Key::M);
    EXPECT_FALSE(shown("/ProgressHud/Map"));
    EXPECT_EQ(engine->recordedAudio().count("cues/map"), 2);
}

}  // namespace

namespace {

TEST_F(NightTest, ThePanelAndTheEndingPagesSpeakTheChosenLanguage) {
    // The language flag is stored before the panel and the pages open, so their captions are read
    // in the language chosen by then.
    store().setInt("russian", 50);
    sleepUntilPanel();
    EXPECT_EQ(label("/Night/SleepPanel/RentCaption"), "Аренда");
    EXPECT_EQ(label("/Night/SleepPanel/Wife/Name"), "Жена");
    EXPECT_EQ(label("/Night/SleepPanel/Confirm/Caption"), "Спать");
    store().setInt("endgamemoneyfinish", 50);
    inFrame([&] { endings->EndGamePanel(); });
    EXPECT_EQ(label("/Endings/Money/Page0/Caption"),
              "Тебе нечем заплатить за жильё. На двери прибито уведомление.");
    EXPECT_EQ(label("/Endings/Money/MenuButton/Caption"), "Меню");
}

}  // namespace
