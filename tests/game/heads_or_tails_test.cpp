// Heads or tails at the town's table: the bet's limits, the toss's money and timing, the coin
// landing on the face the draw decided, the interstitial after a win, opening and leaving.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/animator.h"
#include "engine/random.h"
#include "engine/ui.h"
#include "game/wagering/gambling_heads_or_tails.h"
#include "wagering_fixture.h"

using game::GamblingHeadsOrTails;

namespace {

// The first seed from `from` on whose first draw comes up heads (or tails).
uint32_t seedFor(bool heads, uint32_t from = 1) {
    // A draw of exactly 0.5 counts as tails. The result holds for a toss only if the toss takes
    // the first draw after engine.random() is given this seed, so tests seed right before Go().
    // Passing the last seed plus one as the start yields a different seed for the next toss.
    for (uint32_t seed = from;; ++seed)
        if ((engine::Random(seed).value() > 0.5f) == heads) return seed;
}

// Tests begin with the table already open. The usual order is bet(), then seeding the random
// source, then Go(), then waiting through the toss. The money lives in the store and the table
// works on a copy refreshed by a frame, so a change to the store needs a step before the table is
// used.
class HeadsOrTailsTest : public test::WageringTest {
protected:
    // The check on the table stops the set-up before the pointer is used if the scene holds no
    // such component.
    void SetUp() override {
        WageringTest::SetUp();
        table = engine.findObjectOfType<GamblingHeadsOrTails>();
        ASSERT_TRUE(table);
        table->PlayHeadsOrTails();
        engine.step(kFrame);
    }
    // Sets the money, raises the bet to `stake` and picks a face.
    void bet(int money, int stake, bool ship) {
        // The money has to cover the stake: UpperBet() stops at the money, so the loop below would
        // never end with, say, 12 and a stake of 15. The loop raises in steps of 5 and does not
        // lower a bet that is already higher.
        engine.store().setInt("money", money);
        engine.step(kFrame);  // the table copies the money
        while (table->bet < stake) table->UpperBet();
        ship ? table->SelectShipButton() : table->SelectPirateButton();
    }
    // A running total since recording began, so tests take it before an action and compare the
    // difference.
    int clicks() const { return plays("cues/gamblingClick"); }

    GamblingHeadsOrTails* table = nullptr;
};

// With 12 in hand the bet goes 5, 10 and stays there, then 5, 0 and stays there. A refused press
// is silent, which the click counts show.
TEST_F(HeadsOrTailsTest, RaisingStopsAtTheMoneyAndLoweringAtZero) {
    engine.store().setInt("money", 12);
    engine.step(kFrame);
    const int before = clicks();
    table->UpperBet();
    table->UpperBet();
    table->UpperBet();  // 15 would exceed 12
    EXPECT_EQ(table->bet, 10);
    engine.step(kFrame);
    // Three presses but two clicks, as the third raise was refused.
    EXPECT_EQ(clicks() - before, 2);

    table->LowerBet();
    table->LowerBet();
    table->LowerBet();  // already 0
    EXPECT_EQ(table->bet, 0);
    engine.step(kFrame);
    // Two raises and two lowerings that took effect; the press at 0 adds nothing.
    EXPECT_EQ(clicks() - before, 4);
    EXPECT_EQ(engine.findPath("/HeadsOrTails/Panel/Frame/Bet")->getComponent<engine::Text>()->text,
              "0 元钱");
    // Still 12 after the bet went up and down: setting a bet leaves the money alone, and the stake
    // is taken by Go().
    EXPECT_EQ(
        engine.findPath("/HeadsOrTails/Panel/Frame/Money")->getComponent<engine::Text>()->text,
        "你有 12 元钱");
}

// Both conditions are tried separately, each with the other one met, so neither can hide the
// other.
TEST_F(HeadsOrTailsTest, GoWithoutAStakeOrAFaceDoesNothingAndMakesNoSound) {
    struct Case {
        const char* name;
        int stake;
        bool chooseFace;
    };
    for (Case c : {Case{"no stake", 0, true}, Case{"no face", 10, false}}) {
        SCOPED_TRACE(c.name);
        engine.store().setInt("money", 20);
        engine.step(kFrame);
        while (table->bet < c.stake) table->UpperBet();
        if (c.chooseFace) table->SelectShipButton();
        engine.step(kFrame);
        // Taken after a frame, so that the clicks from raising the bet and choosing a face are
        // already counted and do not show up as Go()'s.
        const int before = clicks();
        table->Go();
        wait(2);
        EXPECT_EQ(clicks(), before);
        EXPECT_EQ(money(), 20);
        EXPECT_TRUE(shown("/HeadsOrTails/Panel"));
        // Leaving clears the bet and the face, and opening again gives the next case a fresh
        // table.
        table->ExitBTN();
        table->PlayHeadsOrTails();
    }
}

// From 20 with a stake of 10 the money goes to 10 at once, then to 30 on a win (10 plus twice 10)
// or stays at 10 on a loss. The waits add up from Go() and bracket each event: the payout falls
// between 4.1 and 4.3 s, the panel's return between 8.1 and 8.3 s.
TEST_F(HeadsOrTailsTest, ATossTakesTheStakeAtOnceAndPaysTwiceItOnAWin) {
    struct Case {
        const char* name;
        bool heads;       // how the coin falls
        bool guessShip;   // the player's face
        int afterPayout;  // money once the win is paid
    };
    const Case cases[] = {
        {"ship on heads wins", true, true, 30},
        {"pirate on tails wins", false, false, 30},
        {"ship on tails loses", false, true, 10},
        {"pirate on heads loses", true, false, 10},
    };
    // Moves past each seed used, so no two cases toss with the same one.
    uint32_t seedFrom = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t seed = seedFor(c.heads, seedFrom);
        seedFrom = seed + 1;
        bet(20, 10, c.guessShip);
        // Seeded after bet() and directly before Go(), so that nothing can take the first draw
        // ahead of the toss.
        engine.random().seed(seed);
        table->Go();
        engine.step(kFrame);
        EXPECT_EQ(money(), 10) << "the stake goes at once";
        EXPECT_FALSE(shown("/HeadsOrTails/Panel"));
        wait(1.1f);
        // The result is known about 3 s before it is paid, so these flags can already be read
        // while the money is still 10.
        EXPECT_EQ(table->headswin, c.heads);
        EXPECT_EQ(table->tailswin, !c.heads);
        wait(3.0f);  // 4.1 s: not yet paid
        EXPECT_EQ(money(), 10);
        wait(0.2f);  // 4.3 s
        EXPECT_EQ(money(), c.afterPayout);
        wait(3.8f);  // 8.1 s: the panel is still hidden
        EXPECT_FALSE(shown("/HeadsOrTails/Panel"));
        wait(0.2f);  // 8.3 s
        EXPECT_TRUE(shown("/HeadsOrTails/Panel"));
        EXPECT_EQ(table->bet, 0);
        // The choice and the result have to be cleared together with the bet, or the next round
        // would start with the old face chosen.
        EXPECT_FALSE(table->selectShip || table->selectPirate || table->headswin ||
                     table->tailswin);
        EXPECT_FALSE(shown("/HeadsOrTails/Panel/Frame/ShipMarker"));
        EXPECT_FALSE(shown("/HeadsOrTails/Panel/Frame/PirateMarker"));
        EXPECT_TRUE(table->selectShipButton->interactable);
        EXPECT_TRUE(table->selectPirateButton->interactable);
    }
}

// The guess is the ship both times while the draw changes, so the face on top is shown to follow
// the draw and not the player's choice.
TEST_F(HeadsOrTailsTest, TheCoinLandsOnTheFaceTheDrawDecided) {
    for (bool heads : {true, false}) {
        SCOPED_TRACE(heads ? "heads" : "tails");
        bet(20, 5, true);
        engine.random().seed(seedFor(heads));
        table->Go();
        wait(3.5f);  // the coin has landed; the camera zooms in on it
        const float shipY =
            engine.findPath("/HeadsOrTails/Tosser/Coin/Ship")->transform().position().y;
        const float pirateY =
            engine.findPath("/HeadsOrTails/Tosser/Coin/Pirate")->transform().position().y;
        // The ship is the heads face: it has to be the higher of the two exactly when the draw
        // came up heads.
        EXPECT_EQ(shipY > pirateY, heads);
        EXPECT_LT(std::min(shipY, pirateY), 0.84f) << "the coin lies on the table";
        EXPECT_TRUE(table->gamblingCamera->isInState("Zoom"));
        // About 8.5 s after Go(), when the round is over and the camera and the biker are back in
        // their resting states for the next toss.
        wait(5);
        EXPECT_TRUE(table->gamblingCamera->isInState("Wide"));
        EXPECT_TRUE(table->russianBiker->isInState("Idle"));
    }
}

// The guess is always the ship, so a seed for heads gives a win and one for tails a loss. The
// interstitial is due between 6.1 and 6.3 s after Go(), later than the payout and before the panel
// returns.
TEST_F(HeadsOrTailsTest, AnInterstitialFollowsAWinUnlessAdsWereRemoved) {
    struct Case {
        const char* name;
        bool noAds;
        bool win;
        int interstitials;
    };
    const Case cases[] = {
        {"win", false, true, 1},
        {"loss", false, false, 0},
        {"win without ads", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeAds(c.noAds);
        const int before = interstitials();
        bet(20, 5, true);
        engine.random().seed(seedFor(c.win));
        table->Go();
        wait(6.1f);
        EXPECT_EQ(interstitials(), before) << "not before the coin is back";
        wait(0.2f);
        EXPECT_EQ(interstitials() - before, c.interstitials);
        // Brings the case to about 8.3 s, when the panel is back and the next bet can be made.
        wait(2);
    }
}

// SetUp has already opened the table, so the first checks describe the opened state. Leaving
// undoes the swap and drops the bet, the face, its marker and the lock on its button.
TEST_F(HeadsOrTailsTest, OpeningSwapsTheWalkerForTheTableAndLeavingResetsTheBet) {
    EXPECT_FALSE(shown("/Player"));
    EXPECT_FALSE(shown("/Crosshair"));
    EXPECT_TRUE(shown("/HeadsOrTails/TableView"));
    EXPECT_TRUE(shown("/HeadsOrTails/Panel"));
    EXPECT_FALSE(table->gamblingDeskOutline->enabled());

    bet(20, 10, false);
    EXPECT_TRUE(shown("/HeadsOrTails/Panel/Frame/PirateMarker"));
    // The chosen face's button is locked while it is chosen, so it has to be released again
    // whenever the choice is cleared.
    EXPECT_FALSE(table->selectPirateButton->interactable);
    table->ExitBTN();
    EXPECT_TRUE(shown("/Player"));
    EXPECT_TRUE(shown("/Crosshair"));
    EXPECT_FALSE(shown("/HeadsOrTails/TableView"));
    EXPECT_FALSE(shown("/HeadsOrTails/Panel"));
    EXPECT_EQ(table->bet, 0);
    EXPECT_FALSE(table->selectPirate);
    EXPECT_FALSE(shown("/HeadsOrTails/Panel/Frame/PirateMarker"));
    EXPECT_TRUE(table->selectPirateButton->interactable);
    EXPECT_FALSE(table->gamblingDeskOutline->enabled()) << "leaving does not switch it back on";
}

}  // namespace
