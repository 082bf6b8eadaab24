// The horse race at the town's betting desk: the start's checks, the speed table drawn from the
// seeded random source, the first finish report winning, the payout, the lamps, the reset 6 s
// after the finish and the interstitial 2.5 s after a won race.
#include "game/wagering/horse_racing.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/random.h"
#include "wagering_fixture.h"

using game::HorseRacing;

namespace {

// Tests begin with the betting panel open. A race is started either by GOBTN(), which checks the
// bet, or by go(), which runs without one, and it ends at the first finish report. Since the
// speeds come from the engine's random source, seeding it just before the start fixes the winner.
// After the finish the desk needs 6 s to reset, so tests that race repeatedly wait that out before
// betting again.
class HorseRacingTest : public test::WageringTest {
protected:
    void SetUp() override {
        WageringTest::SetUp();
        race = engine.findObjectOfType<HorseRacing>();
        ASSERT_TRUE(race);
        race->OpenHorseRacingPanel();
        engine.step(kFrame);
    }
    void bet(int money, int stake, int horse) {
        // The loop below ends once the bet has reached the stake, so the money given here should
        // cover it. A bet already at or above the stake is left as it is.
        engine.store().setInt("money", money);
        engine.step(kFrame);
        while (race->bet < stake) race->UpperBet();
        // Any number other than 1 to 4 chooses no horse; the start checks pass 0 for that.
        switch (horse) {
            case 1:
                race->SelectHorse1BTN();
                break;
            case 2:
                race->SelectHorse2BTN();
                break;
            case 3:
                race->SelectHorse3BTN();
                break;
            case 4:
                race->SelectHorse4BTN();
                break;
        }
    }
    // In track order, so index 0 is horse 1. The pointers are borrowed from the scene.
    std::array<engine::Animator*, 4> horses() const {
        return {race->horse1.get(), race->horse2.get(), race->horse3.get(), race->horse4.get()};
    }
    bool lamp(int horse, const char* colour) const {
        // The joined string is a temporary that lives until the end of the full expression, so its
        // c_str() stays valid during the call.
        return shown(("/HorseRace/Track/Post" + std::to_string(horse) + "/" + colour).c_str());
    }
    // Runs a whole race with `seed` without a bet on it, and returns the horse that won.
    int winnerWithSeed(uint32_t seed) {
        // Calling go() directly skips the button's demand for a stake and a horse. The loop gives
        // up after 2400 frames, and the result is then 0, which callers have to rule out before
        // using it as a horse.
        engine.random().seed(seed);
        race->go();
        int winner = 0;
        for (int frame = 0; frame < 60 * 40 && !winner; ++frame) {
            engine.step(kFrame);
            // The flag says that a race has been decided, not that the player won; here nobody has
            // bet. The yellow lamp tells which horse it was and is already lit in the same frame.
            if (race->win)
                for (int horse = 1; horse <= 4; ++horse)
                    if (lamp(horse, "Yellow")) winner = horse;
        }
        // Past the reset 6 s after the finish, so another race can follow directly.
        wait(6.5f);  // the desk is ready again
        return winner;
    }

    HorseRacing* race = nullptr;
};

// Each case breaks one condition and meets the others. A refused start makes no sound, takes no
// stake and leaves the horses standing.
TEST_F(HorseRacingTest, TheStartWantsAHorseAStakeOfFiveAndNoRaceUnderWay) {
    struct Case {
        const char* name;
        int stake;
        int horse;
        bool running;
    };
    const Case cases[] = {
        {"no stake", 0, 2, false},
        {"no horse", 10, 0, false},
        {"a race under way", 10, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears a choice left by an earlier case, which matters for the case without a horse.
        // Horse 2 is the one the cases choose.
        race->boolHorse1Selected = race->boolHorse2Selected = false;
        bet(30, c.stake, c.horse);
        // Set by hand to imitate a race under way without running one.
        race->gameRunning = c.running;
        engine.step(kFrame);
        const int clicks = plays("cues/gamblingClick");
        race->GOBTN();
        // Longer than the 2.3 s a real start takes to set the horses off, so a wrongly accepted
        // start would show.
        wait(3);
        EXPECT_EQ(plays("cues/gamblingClick"), clicks);
        EXPECT_EQ(plays("cues/lever"), 0);
        EXPECT_EQ(money(), 30);
        EXPECT_TRUE(horses()[0]->isInState("Idle"));
        // No race ran, so no reset will clear these for the next case.
        race->gameRunning = false;
        race->bet = 0;
    }
}

// A second generator with the same seed predicts each speed. The speeds change five times, about a
// second apart, taking four draws each time, so the order of the horses matters: one draw more or
// less would shift all that follow.
TEST_F(HorseRacingTest, SpeedsFollowTheTableOneDrawPerHorseInHorseOrder) {
    bet(30, 5, 1);
    const uint32_t seed = 77;
    engine.random().seed(seed);
    engine::Random probe(seed);
    race->GOBTN();
    wait(2.3f + 0.05f);  // the horses are off
    // One row per change of speed; the first column is for horse 1, the second for the other
    // three. They differ in the first row alone: a draw of 0.5 there gives horse 1 a speed of 0.4
    // and another horse 0.25.
    const float factors[5][2] = {{0.8f, 0.5f}, {0.6f, 0.6f}, {0.7f, 0.7f}, {0.8f, 0.8f}, {1, 1}};
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        for (int horse = 0; horse < 4; ++horse) {
            const float expected = probe.value() * factors[step][horse == 0 ? 0 : 1];
            EXPECT_FLOAT_EQ(horses()[horse]->speed, expected);
        }
        // The race object's own copy of the speed is compared a frame after the animators have
        // theirs.
        engine.step(kFrame);
        EXPECT_FLOAT_EQ(race->horse1Speed, horses()[0]->speed) << "the copy is refreshed";
        if (step < 4) wait(1);
    }
    EXPECT_TRUE(race->mySource->enabled()) << "the hoofbeats play while they run";
}

// The helper waits for the reset, so both races start from the same state.
TEST_F(HorseRacingTest, ASeedRepeatsTheRace) {
    const int first = winnerWithSeed(5);
    // Without this, two races that never finished would both return 0 and count as equal.
    ASSERT_NE(first, 0);
    EXPECT_EQ(winnerWithSeed(5), first);
}

// A first race without a bet finds out who wins with seed 9; the same seed then repeats that race
// with money on it.
TEST_F(HorseRacingTest, TheWinnerPaysFourTimesTheStakeAndALoserNothing) {
    const int winner = winnerWithSeed(9);
    ASSERT_NE(winner, 0);
    struct Case {
        const char* name;
        int horse;
        int afterFinish;
    };
    // From 30 the stake of 10 leaves 20, and a win adds four times 10 to make 60. The expression
    // for the other horse takes the next number and wraps around: 2 gives 3, and 4 gives 1.
    const Case cases[] = {
        {"bet on the winner", winner, 60},
        {"bet on another horse", winner % 4 + 1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the recording so that the cue counts below belong to this race alone.
        engine.recordedAudio().clear();
        bet(30, 10, c.horse);
        engine.random().seed(9);
        race->GOBTN();
        engine.step(kFrame);
        EXPECT_EQ(money(), 20) << "the stake goes at the start";
        EXPECT_FALSE(shown("/HorseRace/Panel"));
        while (!race->win) engine.step(kFrame);
        // Checked right after the frame that decided the race: the payout does not wait for the
        // reset.
        EXPECT_EQ(money(), c.afterFinish);
        EXPECT_FALSE(race->mySource->enabled());
        EXPECT_TRUE(lamp(winner, "Yellow"));
        EXPECT_FALSE(lamp(winner, "Red"));
        for (engine::Animator* horse : horses()) EXPECT_EQ(horse->speed, 0);
        wait(2);
        EXPECT_EQ(plays("cues/finishHorse"), 1);
        EXPECT_EQ(plays("cues/winCoinSfx"), c.afterFinish == 60 ? 1 : 0);

        // Together with the 2 s above this brackets the reset: the panel is still hidden at 5.9 s
        // and back at 6.1 s.
        wait(3.9f);  // 5.9 s after the finish
        EXPECT_FALSE(shown("/HorseRace/Panel"));
        wait(0.2f);
        EXPECT_TRUE(shown("/HorseRace/Panel"));
        EXPECT_EQ(race->bet, 0);
        EXPECT_FALSE(race->gameRunning || race->win);
        EXPECT_FALSE(race->boolHorse1Selected || race->boolHorse2Selected ||
                     race->boolHorse3Selected || race->boolHorse4Selected);
        for (int horse = 1; horse <= 4; ++horse) {
            EXPECT_TRUE(lamp(horse, "Red"));
            EXPECT_FALSE(lamp(horse, "Yellow"));
            EXPECT_FALSE(
                shown(("/HorseRace/Panel/Frame/Selected" + std::to_string(horse)).c_str()));
            EXPECT_TRUE(horses()[horse - 1]->isInState("Idle"));
        }
    }
}

// Finishes are reported by hand, so two can fall in the same frame. The first one closes the race
// even when its number is no horse: after 7, the report for the chosen horse 3 no longer pays or
// lights a lamp.
TEST_F(HorseRacingTest, OnlyTheFirstFinishReportOfARaceCounts) {
    struct Case {
        const char* name;
        int first, second;
        int afterFinish;  // the bet is 10 on horse 3, from 30
        int yellow;       // the lamp lit, 0 for none
    };
    const Case cases[] = {
        {"the chosen horse second in the same frame", 2, 3, 20, 2},
        {"the chosen horse first", 3, 2, 60, 3},
        {"a number that is no horse", 7, 3, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bet(30, 10, 3);
        race->GOBTN();
        // The horses are running by now, and the reports come ahead of any finish of their own.
        wait(3);
        race->Win(c.first);
        race->Win(c.second);
        EXPECT_EQ(money(), c.afterFinish);
        for (int horse = 1; horse <= 4; ++horse)
            EXPECT_EQ(lamp(horse, "Yellow"), horse == c.yellow);
        EXPECT_TRUE(race->win);
        wait(6.2f);
        EXPECT_FALSE(race->gameRunning);
    }
}

// The bet is on horse 1, so reporting 1 wins and reporting 2 loses. The waits bracket the moment
// between 2.4 and 2.6 s after the report.
TEST_F(HorseRacingTest, AnInterstitialComesTwoAndAHalfSecondsAfterAWonRace) {
    struct Case {
        const char* name;
        bool noAds;
        bool won;
        int interstitials;
    };
    const Case cases[] = {
        {"won", false, true, 1},
        {"lost", false, false, 0},
        {"won without ads", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeAds(c.noAds);
        const int before = interstitials();
        bet(30, 5, 1);
        race->GOBTN();
        wait(3);
        race->Win(c.won ? 1 : 2);
        wait(2.4f);
        EXPECT_EQ(interstitials(), before);
        wait(0.2f);
        EXPECT_EQ(interstitials() - before, c.interstitials);
        // Makes 6.6 s since the finish, past the reset, so the next case finds the desk ready.
        wait(4);
    }
}

// Unlike the heads or tails table, which clears the bet on leaving, this desk keeps both the stake
// and the chosen horse.
TEST_F(HorseRacingTest, LeavingKeepsTheBetAndTheHorse) {
    EXPECT_FALSE(shown("/Player"));
    EXPECT_TRUE(shown("/HorseRace/DeskView"));
    bet(30, 15, 4);
    race->ExitBTN();
    EXPECT_TRUE(shown("/Player"));
    EXPECT_TRUE(shown("/Crosshair"));
    EXPECT_FALSE(shown("/HorseRace/DeskView"));
    EXPECT_FALSE(shown("/HorseRace/Panel"));
    EXPECT_EQ(race->bet, 15);
    EXPECT_TRUE(race->boolHorse4Selected);
}

}  // namespace
