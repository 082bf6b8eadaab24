// The bus between three stops: Home (by the house), Highway (half way) and Border (the
// workplace). Looking at the bus and pressing the interact button opens this panel: a slider
// with three whole positions chooses the destination, the labels show its name, the fare and
// the player's money, and the travel button asks for a rewarded ad. A watched ad pays the fare,
// so the ride costs nothing: a fade out, the player and the player's car moved to the stop, a
// fade in.
//
// Where the bus waits is told by which of the three bus objects are shown and by `busIsHome`:
//   Home:    busIsHome;
//   Highway: !busIsHome and busHighwayObj shown;
//   Border:  !busIsHome and busHighwayObj hidden.
// It changes only by a ride, by BusIsHome after each night and by BusIsJob when the shift
// starts; nothing of it is stored.
//
// Cross-links: the reward dialog of the ad bridge calls TravelRewarded back by its declared
// name (ad_requests.h). Everything referenced belongs to the scene.
#pragma once

#include "engine/animator.h"
#include "engine/behaviour.h"
#include "engine/routine.h"
#include "engine/type_registry.h"
#include "engine/ui.h"

namespace game {

class FirstPersonController;
class ImmigrantManager;

class BusPanel : public engine::Behaviour {
public:
    // The reward dialog's question, in every language: watch an ad to ride the bus for free?
    static constexpr const char* kRewardDialog = "是否观看广告免费做巴士";

    // Held while the panel is open; the scene's walking player when not set.
    engine::Ref<FirstPersonController> playerController;
    engine::ObjectRef car;       // moved along with the player
    engine::ObjectRef busPanel;  // the panel itself
    bool busIsHome = true;
    engine::Ref<engine::Animator> fader;  // full-screen fade, bool "on"
    engine::ObjectRef busHomeObj, busHighwayObj, busWorkObj;
    engine::ObjectRef workPos, homePos, highwayPos;           // where the player arrives
    engine::ObjectRef carWorkPos, carHomePos, carHighwayPos;  // where the car is put
    engine::Ref<engine::Slider> stationSlider;                // the destination, 0, 1 or 2
    engine::Ref<engine::Text> stationText;                    // the destination's name
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Text> feeText;
    engine::Ref<ImmigrantManager> immigrantManager;  // its day section sets the fare
    engine::Ref<engine::Button> travelButton;        // usable only for a valid destination
    int fee = 0;                                     // the fare of the current choice

    static void describe(engine::TypeBuilder<BusPanel>& t);

    void OpenPanel();
    void Exit();
    // Asks for the rewarded ad that pays the ride.
    void Travel();
    // The ad was watched: the fare is paid and the ride starts, unless the player had no
    // money before the ad.
    void TravelRewarded();
    void BusIsHome();
    void BusIsJob();

    // The fare for a day section and slider value; in section 1 it depends on whether the bus
    // waits at Highway.
    static int fare(int section, int slider, bool highwayBusShown);
    // Whether the travel button may be used for that slider value and those bus objects.
    static bool travelAllowed(int slider, bool highwayBusShown, bool workBusShown);

protected:
    void Start() override;
    void Update() override;

private:
    enum class Stop { Home, Highway, Border };
    Stop busStop() const;
    int sliderValue() const;
    void holdPlayer(bool held);
    engine::Routine ride();
    void arrive(const engine::ObjectRef& playerTarget, const engine::ObjectRef& carTarget);
    void showBuses(bool home, bool highway, bool work);
};

}  // namespace game
