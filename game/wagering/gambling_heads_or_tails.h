// Heads or tails at the gambling table in the town: the player picks ship (heads) or pirate
// (tails), raises the bet in steps of 5 up to the money they have, and starts the toss. The
// stake is taken at once; a right guess pays back twice the stake, so a toss nets +bet or -bet.
//
// The table has its own camera and panel; while it is open the walking player is switched off.
// A toss takes 8.2 s of game time from Go until the panel comes back:
//   0 s    the stake is taken                                 (wait 1 s)
//   1 s    the coin falls: "heads" or "tails" on the tosser     (wait 2 s)
//   3 s    "zoom" on the table camera                           (wait 1.2 s)
//   4.2 s  a win is paid, with the coins' sound                 (wait 2 s)
//   6.2 s  an interstitial after a win; "back" and "zoomout"    (wait 2 s)
//   8.2 s  the bet and the face are cleared, the panel shows again
// The fall is decided by one draw of the engine's random source, so a seed repeats it.
// The money labels are Chinese only, whatever the language flags say.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace game {

class GamblingHeadsOrTails : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> russianBiker;    // the tosser: "heads", "tails", "back"
    engine::Ref<engine::Animator> gamblingCamera;  // "zoom", "zoomout"; its object is the view
    engine::ObjectRef selectPirateObj;             // marker of the chosen face
    engine::ObjectRef selectShipObj;
    engine::Ref<engine::Button> selectPirateButton;
    engine::Ref<engine::Button> selectShipButton;
    bool selectPirate = false;  // at most one of the two is true
    bool selectShip = false;
    int bet = 0;    // always a multiple of 5
    int money = 0;  // "money", copied every frame
    engine::Ref<engine::Text> moneyTxt;
    engine::Ref<engine::Text> betTxt;
    engine::ObjectRef gamblingPanel;
    engine::ObjectRef playerMotor;                         // the walking player
    engine::ObjectRef crosshair;                           // the on-foot crosshair
    engine::Ref<engine::Behaviour> gamblingDeskCrosshair;  // the table's hover marker
    engine::Ref<engine::Behaviour> gamblingDeskOutline;    // the table's outline
    bool headswin = false;                                 // the result of the current toss
    bool tailswin = false;

    // Opens the table; the world ray calls it on "keye" at the object tagged "heads".
    void PlayHeadsOrTails();
    // The panel's buttons.
    void SelectShipButton();
    void SelectPirateButton();
    void UpperBet();
    void LowerBet();
    void Go();
    void ExitBTN();

    static void describe(engine::TypeBuilder<GamblingHeadsOrTails>& t);

protected:
    void Update() override;

private:
    void choose(bool ship);
    // No face chosen, both face buttons usable, both markers hidden.
    void clearChoice();
    bool guessedRight() const { return (selectShip && headswin) || (selectPirate && tailswin); }
    engine::Routine toss();
};

}  // namespace game
