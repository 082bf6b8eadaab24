/*
 * Takes a bet on one of four runners, drives their playback speeds from random draws and settles
 * when the first one reports its finish. GOBTN() starts race(), which takes the stake and sets the
 * speeds; the end comes from outside through Win(), which pays and starts resetAfterFinish(). Two
 * flags tie these together: gameRunning holds off a second start from the button, and win holds
 * off further reports, and both are cleared only when the reset is done. The bet and the chosen
 * horse must survive until Win() has read them.
 */
#include "game/wagering/horse_racing.h"

#include <string>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/ui.h"
#include "game/ads/desktop_ad_stand_in.h"
#include "game/progress/audio_manager.h"
#include "game/progress/progress_keys.h"
#include "game/wagering/table_helpers.h"

namespace game {

using wagering::playClick;
using wagering::switchComponent;
using wagering::trigger;

// Index i holds horse i + 1. An entry is null when its reference has no target, so callers test it
// before use.
std::array<engine::Animator*, HorseRacing::kHorses> HorseRacing::horses() const {
    return {horse1.get(), horse2.get(), horse3.get(), horse4.get()};
}

void HorseRacing::OpenHorseRacingPanel() {
    setShown(gamblingCamera, true);
    setShown(playerMotor, false);
    switchComponent(horseDeskCrosshair, false);
    switchComponent(horseDeskOutline, false);
    setShown(crosshair, false);
    setShown(gamlingPanel, true);
}

void HorseRacing::Update() {
    money = progress::money(store());
    // "You have N yuan" (no blank before the currency) and "N yuan".
    if (engine::Text* label = moneyText.get())
        label->text = "你有 " + std::to_string(money) + "元钱";
    if (engine::Text* label = betText.get()) label->text = std::to_string(bet) + " 元钱";
    const auto runners = horses();
    // Pointers in the order of horses(), so one loop can fill four separate fields. A missing
    // runner leaves its copy at the last value.
    float* copies[kHorses] = {&horse1Speed, &horse2Speed, &horse3Speed, &horse4Speed};
    for (int i = 0; i < kHorses; ++i)
        if (runners[i]) *copies[i] = runners[i]->speed;
}

// Walks all four horses instead of setting just one, so the earlier choice and its marker go off
// in the same pass. For horse 3, only index 2 satisfies i + 1 == horse.
void HorseRacing::selectHorse(int horse) {
    playClick();
    const engine::ObjectRef* markers[kHorses] = {&selectedhorse1, &selectedhorse2, &selectedhorse3,
                                                 &selectedhorse4};
    bool* choices[kHorses] = {&boolHorse1Selected, &boolHorse2Selected, &boolHorse3Selected,
                              &boolHorse4Selected};
    for (int i = 0; i < kHorses; ++i) {
        setShown(*markers[i], i + 1 == horse);
        *choices[i] = i + 1 == horse;
    }
}

// Turns a reported number back into the flag that selectHorse() set; a number outside 1 to 4
// counts as not chosen, so it can never be paid.
bool HorseRacing::chosen(int horse) const {
    switch (horse) {
        case 1:
            return boolHorse1Selected;
        case 2:
            return boolHorse2Selected;
        case 3:
            return boolHorse3Selected;
        case 4:
            return boolHorse4Selected;
        default:
            return false;
    }
}

void HorseRacing::UpperBet() { wagering::raiseBet(bet, money); }
void HorseRacing::LowerBet() { wagering::lowerBet(bet); }

// A start needs a chosen horse, a bet of at least one step of 5 and no race under way. A refused
// press is silent, as the click comes after the checks.
void HorseRacing::GOBTN() {
    const bool anyChosen =
        boolHorse1Selected || boolHorse2Selected || boolHorse3Selected || boolHorse4Selected;
    if (!anyChosen || bet <= 4 || gameRunning) return;
    playClick();
    // Set before the routine starts and cleared only in resetAfterFinish(), so the button stays
    // refused through the run and the reset after it.
    gameRunning = true;
    startRoutine(race());
}

void HorseRacing::go() { startRoutine(race()); }

// The bet and the chosen horse are left as they are, so they are still set when the desk is opened
// again.
void HorseRacing::ExitBTN() {
    playClick();
    setShown(gamblingCamera, false);
    setShown(playerMotor, true);
    switchComponent(horseDeskCrosshair, true);
    setShown(crosshair, true);
    setShown(gamlingPanel, false);
}

// Gives each runner its own draw times a factor. With a draw of 0.5, a factor of 0.8 gives speed
// 0.4 and a factor of 0.5 gives 0.25, so a higher factor raises the possible top speed but does
// not decide the order.
void HorseRacing::setSpeeds(float horse1Factor, float othersFactor) {
    const auto runners = horses();
    for (int i = 0; i < kHorses; ++i) {
        // One draw per horse, in horse order, so a seed repeats the race.
        const float speed = random().value() * (i == 0 ? horse1Factor : othersFactor);
        // The draw above is made even for a missing runner, so the following horses get the same
        // numbers either way.
        if (runners[i]) runners[i]->speed = speed;
    }
}

void HorseRacing::setAllSpeeds(float speed) {
    for (engine::Animator* runner : horses())
        if (runner) runner->speed = speed;
}

engine::Routine HorseRacing::race() {
    // The stake leaves the store before the first wait. With 100 and a bet of 20 this leaves 80; a
    // win later adds 80 for 160, a net gain of 60.
    progress::addMoney(store(), -bet);
    setShown(gamlingPanel, false);
    trigger(gamblingMan, "lever");
    AudioManager::request(&AudioManager::lever, 0.5f, 1.4f);
    co_await engine::waitSeconds(2.3f);

    if (engine::AudioSource* hoofbeats = mySource.get()) hoofbeats->setEnabled(true);
    trigger(gamblingMan, "back");
    for (engine::Animator* runner : horses())
        if (runner) runner->setTrigger("go");
    // Speeds are set right after the "go" trigger. For this first second horse 1 has the larger
    // factor; from the loop on, all four share one.
    setSpeeds(0.8f, 0.5f);
    // Each pass waits before it draws, so the first speeds last a full second and the fourth new
    // set comes 4 s after "go". The routine then ends without waiting for a winner, since the
    // finish arrives through Win().
    for (float factor : {0.6f, 0.7f, 0.8f, 1.0f}) {
        co_await engine::waitSeconds(1);
        setSpeeds(factor, factor);
    }
    // These speeds hold until the finish.
}

// Called from the runners' finish events, so several calls per race are possible. The first one
// silences the hoofbeats, lights the lamp, pays and schedules the reset.
void HorseRacing::Win(int horseCount) {
    if (win) return;
    AudioManager::request(&AudioManager::finishHorse, 0.5f, 0);
    if (engine::AudioSource* hoofbeats = mySource.get()) hoofbeats->setEnabled(false);
    const engine::ObjectRef* red[kHorses] = {&horse1RedAlert, &horse2RedAlert, &horse3RedAlert,
                                             &horse4RedAlert};
    const engine::ObjectRef* yellow[kHorses] = {&horse1YellowAlert, &horse2YellowAlert,
                                                &horse3YellowAlert, &horse4YellowAlert};
    // The number comes from scene data and is used as an array index, so it is checked before the
    // lamps are touched.
    if (horseCount >= 1 && horseCount <= kHorses) {
        setShown(*red[horseCount - 1], false);
        setShown(*yellow[horseCount - 1], true);
        if (chosen(horseCount)) {
            progress::addMoney(store(), 4 * bet);
            AudioManager::request(&AudioManager::winCoinSfx, 0.4f, 1.2f);
            // The method is named by text, and describe() registers it under the same text; keep
            // the two in step. The 2.5 s delay ends within the first 3 s wait of the reset.
            invoke("ShowAdAfterWin", kAdDelaySeconds);
        }
    }
    // Stays true until the reset ends, so a second runner's report cannot pay or start another
    // reset.
    win = true;
    // Playback speed 0 holds the runners where they are at the moment of the finish.
    setAllSpeeds(0);
    startRoutine(resetAfterFinish());
}

// The ad setting is read when the delay has run out, not when the win is paid.
void HorseRacing::ShowAdAfterWin() {
    if (progress::adsShown(store())) showInterstitialAd(engine());
}

engine::Routine HorseRacing::resetAfterFinish() {
    co_await engine::waitSeconds(3);
    // Win() stopped playback, so the speed is restored before the "back" trigger to let the
    // runners move again.
    setAllSpeeds(1);
    for (engine::Animator* runner : horses())
        if (runner) runner->setTrigger("back");
    co_await engine::waitSeconds(3);

    // Both flags fall together and only after the second wait, when the runners have had 3 s to
    // return.
    win = false;
    gameRunning = false;
    // All lamps are put back, whichever horse won, so the reset does not need to know the winner.
    for (const engine::ObjectRef* lamp :
         {&horse1RedAlert, &horse2RedAlert, &horse3RedAlert, &horse4RedAlert})
        setShown(*lamp, true);
    for (const engine::ObjectRef* lamp :
         {&horse1YellowAlert, &horse2YellowAlert, &horse3YellowAlert, &horse4YellowAlert})
        setShown(*lamp, false);
    // Bet and choice are cleared before the panel returns, so GOBTN() refuses until the player has
    // set both anew.
    bet = 0;
    boolHorse1Selected = boolHorse2Selected = boolHorse3Selected = boolHorse4Selected = false;
    for (const engine::ObjectRef* marker :
         {&selectedhorse1, &selectedhorse2, &selectedhorse3, &selectedhorse4})
        setShown(*marker, false);
    setShown(gamlingPanel, true);
}

// The private ShowAdAfterWin is registered too, because Win() schedules it by name. The routines
// are absent, as they are started directly.
void HorseRacing::describe(engine::TypeBuilder<HorseRacing>& t) {
    t.field("horse1", &HorseRacing::horse1);
    t.field("horse2", &HorseRacing::horse2);
    t.field("horse3", &HorseRacing::horse3);
    t.field("horse4", &HorseRacing::horse4);
    t.field("gamblingMan", &HorseRacing::gamblingMan);
    t.field("win", &HorseRacing::win);
    t.field("gameRunning", &HorseRacing::gameRunning);
    t.field("horse1Speed", &HorseRacing::horse1Speed);
    t.field("horse2Speed", &HorseRacing::horse2Speed);
    t.field("horse3Speed", &HorseRacing::horse3Speed);
    t.field("horse4Speed", &HorseRacing::horse4Speed);
    t.field("money", &HorseRacing::money);
    t.field("bet", &HorseRacing::bet);
    t.field("horse1RedAlert", &HorseRacing::horse1RedAlert);
    t.field("horse2RedAlert", &HorseRacing::horse2RedAlert);
    t.field("horse3RedAlert", &HorseRacing::horse3RedAlert);
    t.field("horse4RedAlert", &HorseRacing::horse4RedAlert);
    t.field("horse1YellowAlert", &HorseRacing::horse1YellowAlert);
    t.field("horse2YellowAlert", &HorseRacing::horse2YellowAlert);
    t.field("horse3YellowAlert", &HorseRacing::horse3YellowAlert);
    t.field("horse4YellowAlert", &HorseRacing::horse4YellowAlert);
    t.field("selectedhorse1", &HorseRacing::selectedhorse1);
    t.field("selectedhorse2", &HorseRacing::selectedhorse2);
    t.field("selectedhorse3", &HorseRacing::selectedhorse3);
    t.field("selectedhorse4", &HorseRacing::selectedhorse4);
    t.field("boolHorse1Selected", &HorseRacing::boolHorse1Selected);
    t.field("boolHorse2Selected", &HorseRacing::boolHorse2Selected);
    t.field("boolHorse3Selected", &HorseRacing::boolHorse3Selected);
    t.field("boolHorse4Selected", &HorseRacing::boolHorse4Selected);
    t.field("moneyText", &HorseRacing::moneyText);
    t.field("betText", &HorseRacing::betText);
    t.field("gamlingPanel", &HorseRacing::gamlingPanel);
    t.field("gamblingCamera", &HorseRacing::gamblingCamera);
    t.field("playerMotor", &HorseRacing::playerMotor);
    t.field("crosshair", &HorseRacing::crosshair);
    t.field("horseDeskCrosshair", &HorseRacing::horseDeskCrosshair);
    t.field("horseDeskOutline", &HorseRacing::horseDeskOutline);
    t.field("mySource", &HorseRacing::mySource);
    t.method("OpenHorseRacingPanel", &HorseRacing::OpenHorseRacingPanel);
    t.method("SelectHorse1BTN", &HorseRacing::SelectHorse1BTN);
    t.method("SelectHorse2BTN", &HorseRacing::SelectHorse2BTN);
    t.method("SelectHorse3BTN", &HorseRacing::SelectHorse3BTN);
    t.method("SelectHorse4BTN", &HorseRacing::SelectHorse4BTN);
    t.method("UpperBet", &HorseRacing::UpperBet);
    t.method("LowerBet", &HorseRacing::LowerBet);
    t.method("GOBTN", &HorseRacing::GOBTN);
    t.method("ExitBTN", &HorseRacing::ExitBTN);
    t.method("go", &HorseRacing::go);
    t.method("Win", &HorseRacing::Win);
    t.method("ShowAdAfterWin", &HorseRacing::ShowAdAfterWin);
}

ENGINE_COMPONENT(HorseRacing);

}  // namespace game
