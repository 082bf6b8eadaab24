// The four endings: the normal one after the sixth night, the spy one (three spies let
// through), the family one (everyone dead) and the money one (the rent could not be paid).
//
// The night decides: it writes the ending's key and calls EndGamePanel, which shows every
// ending whose key reads as set and runs its pages one after another, 6 s of game time apart,
// each change with the cue `switchWet`. From the first page on the saved game is over
// ("gamestart" is deleted, so the menu cannot continue it); the pages stay until the player
// presses Menu, which returns to the scene "Menu".
//
// Page lists are scene data: the normal and the spy ending need four pages, the family and the
// money ending three. The spy ending closes on the normal ending's last page (page 3 of
// endGameTrueObjects), which the scene places so that it shows over either panel.
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/routine.h"
#include "engine/type_registry.h"

namespace game {

class EndGameManager : public engine::Behaviour {
public:
    // The scene's ending service; reads as absent once its scene is gone.
    static engine::Ref<EndGameManager> Instance;

    engine::ObjectRef endGameTrue, endGameScp, endGameFamilyDead, endGameMoneyFinish;
    std::vector<engine::ObjectRef> endGameTrueObjects, endGameScpObjects, endGameFamilyDeadObjects,
        endGameMoneyFinishObjects;
    int panelCount =
        0;  // the ending the next page routine shows: 0 normal, 1 spy, 2 family, 3 money
    // The Menu button's loading cover of the ad bridge (3 s of real time), bound in the scene.
    engine::Event loadingCover;

    static constexpr float kPageSeconds = 6;

    // Shows every ending whose key reads as set.
    void EndGamePanel();
    // The Menu button of the ending screens.
    void MenuButton();

    static void describe(engine::TypeBuilder<EndGameManager>& t);

protected:
    void Awake() override;

private:
    engine::Routine pages(int ending);
    void turnTo(const std::vector<engine::ObjectRef>& pages, size_t page,
                const engine::ObjectRef& lastPage);
};

// Showing its object asks the ad bridge for an interstitial ad (bound in the scene).
class GameOver : public engine::Behaviour {
public:
    engine::Event interstitialAd;

    static void describe(engine::TypeBuilder<GameOver>& t) {
        t.field("interstitialAd", &GameOver::interstitialAd);
    }

protected:
    void OnEnable() override { interstitialAd.invoke(); }
};

}  // namespace game
