/*
 * Runs one bet from opening the table to its settlement, using the two face flags, the bet and the
 * two result flags as the state its methods share. The panel's buttons only change the face and
 * the bet; money moves in toss() alone, which Go() starts once both are set. The toss reads the
 * bet and the chosen face again after its waits, so they must stay untouched until it clears them
 * at its end. Update() refreshes the money that the raise button checks against.
 */
#include "game/wagering/gambling_heads_or_tails.h"

#include <string>

#include "engine/animator.h"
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

namespace {

void setInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (engine::Button* b = button.get()) b->interactable = interactable;
}

}  // namespace

void GamblingHeadsOrTails::PlayHeadsOrTails() {
    setShown(playerMotor, false);
    if (engine::Animator* camera = gamblingCamera.get()) camera->gameObject().setActive(true);
    setShown(gamblingPanel, true);
    switchComponent(gamblingDeskCrosshair, false);
    switchComponent(gamblingDeskOutline, false);
    setShown(crosshair, false);
}

// Copies the stored money into the field before drawing it, so the label and the limit in
// UpperBet() use the same amount.
void GamblingHeadsOrTails::Update() {
    money = progress::money(store());
    // "You have N yuan" and "N yuan".
    if (engine::Text* label = moneyTxt.get())
        label->text = "你有 " + std::to_string(money) + " 元钱";
    if (engine::Text* label = betTxt.get()) label->text = std::to_string(bet) + " 元钱";
}

// Sets both flags from one argument, so picking a face also drops the other. The button of the
// chosen face is switched off and the other switched on, which leaves only the change of mind
// open: after ship, only pirate can be pressed.
void GamblingHeadsOrTails::choose(bool ship) {
    playClick();
    selectShip = ship;
    selectPirate = !ship;
    setShown(selectShipObj, ship);
    setShown(selectPirateObj, !ship);
    setInteractable(selectShipButton, !ship);
    setInteractable(selectPirateButton, ship);
}

void GamblingHeadsOrTails::SelectShipButton() { choose(true); }
void GamblingHeadsOrTails::SelectPirateButton() { choose(false); }

// The bet is passed by reference and changed in place. With bet 10 and money 14 nothing happens,
// as 14 is below 15; with money 15 the bet becomes 15.
void GamblingHeadsOrTails::UpperBet() { wagering::raiseBet(bet, money); }
void GamblingHeadsOrTails::LowerBet() { wagering::lowerBet(bet); }

// Does nothing, without a click sound, while the bet is 0 or no face is chosen. The panel is
// hidden before the routine starts, because the toss still needs the bet and the face later on.
void GamblingHeadsOrTails::Go() {
    if (bet <= 0 || !(selectShip || selectPirate)) return;
    playClick();
    setShown(gamblingPanel, false);
    startRoutine(toss());
}

void GamblingHeadsOrTails::clearChoice() {
    selectShip = false;
    selectPirate = false;
    setInteractable(selectShipButton, true);
    setInteractable(selectPirateButton, true);
    setShown(selectShipObj, false);
    setShown(selectPirateObj, false);
}

// Leaving costs nothing: the stake is taken only inside toss(), so a bet that was set but not
// played is simply dropped.
void GamblingHeadsOrTails::ExitBTN() {
    playClick();
    bet = 0;
    clearChoice();
    setShown(gamblingPanel, false);
    if (engine::Animator* camera = gamblingCamera.get()) camera->gameObject().setActive(false);
    setShown(playerMotor, true);
    setShown(crosshair, true);
    // The outline stays off: the table's hover marker keeps it off anyway.
    switchComponent(gamblingDeskCrosshair, true);
}

engine::Routine GamblingHeadsOrTails::toss() {
    // With both results false, guessedRight() is false until the coin has fallen.
    headswin = false;
    tailswin = false;
    // With 100 and a bet of 15, the money drops to 85 here; a right guess later adds 30 for 115, a
    // wrong one leaves 85.
    progress::addMoney(store(), -bet);
    co_await engine::waitSeconds(1);

    // Exactly 0.5 counts as tails.
    if (random().value() > 0.5f) {
        trigger(russianBiker, "heads");
        headswin = true;
    } else {
        trigger(russianBiker, "tails");
        tailswin = true;
    }
    co_await engine::waitSeconds(2);

    trigger(gamblingCamera, "zoom");
    co_await engine::waitSeconds(1.2f);

    // The bet still holds the stake here, which is why it is reset only at the end of the routine.
    if (guessedRight()) {
        progress::addMoney(store(), 2 * bet);
        AudioManager::request(&AudioManager::winCoinSfx, 0.4f, 1.2f);
    }
    co_await engine::waitSeconds(2);

    // The guess is tested a second time after the wait, so the face and result flags have to
    // outlive the payout.
    if (guessedRight() && progress::adsShown(store())) showInterstitialAd(engine());
    trigger(russianBiker, "back");
    trigger(gamblingCamera, "zoomout");
    co_await engine::waitSeconds(2);

    // Cleared before the panel is shown, so the next round starts without a stake or a face and
    // Go() refuses until both are chosen again.
    bet = 0;
    clearChoice();
    setShown(gamblingPanel, true);
    headswin = false;
    tailswin = false;
}

// Registers members under text names. The strings are separate from the C++ names, so renaming a
// member here does not rename what is registered.
void GamblingHeadsOrTails::describe(engine::TypeBuilder<GamblingHeadsOrTails>& t) {
    t.field("russianBiker", &GamblingHeadsOrTails::russianBiker);
    t.field("gamblingCamera", &GamblingHeadsOrTails::gamblingCamera);
    t.field("selectPirateObj", &GamblingHeadsOrTails::selectPirateObj);
    t.field("selectShipObj", &GamblingHeadsOrTails::selectShipObj);
    t.field("selectPirateButton", &GamblingHeadsOrTails::selectPirateButton);
    t.field("selectShipButton", &GamblingHeadsOrTails::selectShipButton);
    t.field("selectPirate", &GamblingHeadsOrTails::selectPirate);
    t.field("selectShip", &GamblingHeadsOrTails::selectShip);
    t.field("bet", &GamblingHeadsOrTails::bet);
    t.field("money", &GamblingHeadsOrTails::money);
    t.field("moneyTxt", &GamblingHeadsOrTails::moneyTxt);
    t.field("betTxt", &GamblingHeadsOrTails::betTxt);
    t.field("gamblingPanel", &GamblingHeadsOrTails::gamblingPanel);
    t.field("playerMotor", &GamblingHeadsOrTails::playerMotor);
    t.field("crosshair", &GamblingHeadsOrTails::crosshair);
    t.field("gamblingDeskCrosshair", &GamblingHeadsOrTails::gamblingDeskCrosshair);
    t.field("gamblingDeskOutline", &GamblingHeadsOrTails::gamblingDeskOutline);
    t.field("headswin", &GamblingHeadsOrTails::headswin);
    t.field("tailswin", &GamblingHeadsOrTails::tailswin);
    t.method("PlayHeadsOrTails", &GamblingHeadsOrTails::PlayHeadsOrTails);
    t.method("SelectShipButton", &GamblingHeadsOrTails::SelectShipButton);
    t.method("SelectPirateButton", &GamblingHeadsOrTails::SelectPirateButton);
    t.method("UpperBet", &GamblingHeadsOrTails::UpperBet);
    t.method("LowerBet", &GamblingHeadsOrTails::LowerBet);
    t.method("Go", &GamblingHeadsOrTails::Go);
    t.method("ExitBTN", &GamblingHeadsOrTails::ExitBTN);
}

ENGINE_COMPONENT(GamblingHeadsOrTails);

}  // namespace game
