// The horse race at the betting desk in the town: the player bets on one of four horses, the
// bookmaker pulls the lever, and the four horses run their course. A bet on the winner pays
// four times the stake (net +3 × bet); any other result loses the stake.
//
// Each horse's run is an animation entered by "go"; the race only sets the playback speed of
// the four animators, once a second for the first four seconds, from the engine's random
// source (so a seed repeats a race):
//
//   seconds after "go"   0     1     2     3     4 until the finish
//   horse 1              0.8   0.6   0.7   0.8   1
//   horses 2 to 4        0.5   0.6   0.7   0.8   1      (each speed = one draw × the factor)
//
// The first horse whose run reaches the finish line reports itself (Horse::HorseWinner, an
// event of its run animation) and wins; later reports of the same race are ignored. 6 s after
// the finish the desk is ready for the next bet. The money labels are Chinese only.
#pragma once

#include <array>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {
class Animator;
class AudioSource;
class Text;
}  // namespace engine

namespace game {

class HorseRacing : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> horse1, horse2, horse3, horse4;  // "go", "back"; speed
    engine::Ref<engine::Animator> gamblingMan;                     // "lever", "back"
    bool win = false;          // a winner has been reported for the current race
    bool gameRunning = false;  // a race is under way
    float horse1Speed = 0, horse2Speed = 0, horse3Speed = 0, horse4Speed = 0;  // copies
    int money = 0;  // "money", copied every frame
    int bet = 0;    // a multiple of 5
    engine::ObjectRef horse1RedAlert, horse2RedAlert, horse3RedAlert, horse4RedAlert;  // idle
    engine::ObjectRef horse1YellowAlert, horse2YellowAlert, horse3YellowAlert,
        horse4YellowAlert;  // the winner
    engine::ObjectRef selectedhorse1, selectedhorse2, selectedhorse3, selectedhorse4;
    bool boolHorse1Selected = false, boolHorse2Selected = false, boolHorse3Selected = false,
         boolHorse4Selected = false;  // at most one is true
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Text> betText;
    engine::ObjectRef gamlingPanel;
    engine::ObjectRef gamblingCamera;                   // the desk's view
    engine::ObjectRef playerMotor;                      // the walking player
    engine::ObjectRef crosshair;                        // the on-foot crosshair
    engine::Ref<engine::Behaviour> horseDeskCrosshair;  // the desk's hover marker
    engine::Ref<engine::Behaviour> horseDeskOutline;    // the desk's outline
    engine::Ref<engine::AudioSource> mySource;          // the hoofbeats, on while they run

    static constexpr int kHorses = 4;
    static constexpr float kAdDelaySeconds = 2.5f;

    // Opens the desk; the world ray calls it on "keye" at the object tagged "horseracing".
    void OpenHorseRacingPanel();
    // The panel's buttons.
    void SelectHorse1BTN() { selectHorse(1); }
    void SelectHorse2BTN() { selectHorse(2); }
    void SelectHorse3BTN() { selectHorse(3); }
    void SelectHorse4BTN() { selectHorse(4); }
    void UpperBet();
    void LowerBet();
    void GOBTN();
    void ExitBTN();
    // Starts a race without any of GOBTN's checks (for scene bindings).
    void go();
    // A horse reached the finish; only the first report of a race counts. A number other than
    // 1 to 4 still ends the race, with no winner lit and nothing paid.
    void Win(int horseCount);

    static void describe(engine::TypeBuilder<HorseRacing>& t);

protected:
    void Update() override;

private:
    std::array<engine::Animator*, kHorses> horses() const;
    void setSpeeds(float horse1Factor, float othersFactor);
    void setAllSpeeds(float speed);
    void selectHorse(int horse);
    bool chosen(int horse) const;
    void ShowAdAfterWin();
    engine::Routine race();
    engine::Routine resetAfterFinish();
};

}  // namespace game
