// The family and the night's bills: the panel shown while the officer sleeps.
//
// Four family members (the uncle, the wife, the son and the mother-in-law) each carry three
// hidden counters, cold, hunger and sickness, that grow by a random 0 to 9 every night. A
// counter above 10 shows its warning marker on the panel; above 20 the member dies (figure
// hidden, grave shown). Paying for heat clears everybody's cold, paying for food everybody's
// hunger; sickness is cleared member by member with medicine in the house, by the world ray.
//
// The night, driven by SleepManager:
//   DayEnd       the accounting at nightfall: counters, deaths, tonight's prices, the money
//                ending when the rent cannot be paid, the salary label, the bus waits at home.
//   (each frame) while the panel is shown: death markers, the family ending once all four are
//                dead, the food and heat selection and the money labels.
//   ProgressEnd  on waking: pays heat, food and the rent, then moves the game to the next day
//                section and stores it. All of it happens inside one call, so it reaches the
//                store in the commit at the end of that one frame: a night is on disk whole or
//                not at all, whenever the program stops.
//
// Amounts are whole grevne. `_spending` is tonight's outlay as a negative number. A selected
// item's price moves from `_foodGrevne`/`_heatGrevne` to `oldFoodGrevne`/`oldHeatGrevne`, so
// ticking and unticking any number of times always comes back to the full price.
//
// None of this state is stored: a game continued later starts with every counter at 0,
// everybody alive and `day` at 0.
#pragma once

#include <array>
#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {
class Text;
class Toggle;
}  // namespace engine

namespace game {

class DayTimeControlDoor;
class ImmigrantManager;

class SleepPanel : public engine::Behaviour {
public:
    // The twelve warning markers, one per member and counter.
    engine::ObjectRef uncleCold, uncleHungry, uncleSick, WifeCold, WifeHungry, WifeSick, sonCold,
        sonHungry, sonSick, motherinlawCold, motherinlawHungry, motherinlawSick;
    engine::ObjectRef saveIcon;  // shown at the day change: progress was saved
    int uncleColdPoint = 0, wifeCOldPoint = 0, sonColPoint = 0, motherinLawColdPoint = 0;
    int uncleHungryPoint = 0, wifeHungryPoint = 0, sonHungryPoint = 0, motherinLawHungryPoint = 0;
    // Cleared one by one when the world ray gives that member medicine.
    int uncleSickPoint = 0, wifeSickPoint = 0, sonSickPoint = 0, motherinLawSickPoint = 0;
    engine::Ref<DayTimeControlDoor> dayTimeControlDoor;  // armed again at the day change
    engine::Ref<engine::Toggle> food, heat;              // the player's choice for tonight
    int _spending = 0;  // tonight's outlay, negative: the rent and whatever is selected
    int _foodGrevne = 20, _rentGrevne = 20, _heatGrevne = 20;  // prices not selected
    int oldFoodGrevne = 0, oldHeatGrevne = 0;                  // prices while selected
    int _heatCount = 0, _foodCount = 0, _rentCount = 0;        // tonight's prices, as charged
    engine::Ref<engine::Text> totalGrevnesText;                // money after tonight's selection
    engine::Ref<engine::Text> totalGrevnesTextTotalText;       // money now
    engine::Ref<engine::Text> salaryText;                      // the day's salary
    bool dead_uncle = false, dead_wife = false, dead_son = false, dead_motherinlaw = false;
    engine::ObjectRef deadUncleIcon, deadWifeIcon, deadSonIcon, deadMotherInLawIcon;
    // The graves of the uncle, the wife, the son and the mother-in-law.
    engine::ObjectRef grave1, grave2, grave3, grave4;
    // The figures in the house (tagged "wife", "son", "uncle", "mother" for the world ray).
    engine::ObjectRef wife, son, uncle, motherinlaw;
    engine::ObjectRef snoringObject;  // on while the panel shows a payable night
    int day = 0;                      // nights slept since the scene started; picks the prices
    engine::Ref<engine::Text> rentShowText, foodShowText, heatShowText;  // "-7"
    engine::Ref<ImmigrantManager> immigrantManager;  // found in the scene when first needed
    // The work shift's WorkDeskManager, whose "salary" field is shown. Read through the type
    // registry by name, so the panel does not depend on the shift's header.
    engine::ObjectRef workDeskManager;
    // The bus's BusPanel, whose bound method "BusIsHome" is called at nightfall (by name, as
    // above).
    engine::ObjectRef busPanel;
    // Called at the day change when ads may be shown: the interstitial-ad request of the ad
    // bridge, bound in the scene.
    engine::Event interstitialAd;

    // Tonight's prices in grevne by `day` before it is counted up; any later night pays the
    // last row.
    struct Prices {
        int food, rent, heat;
    };
    static Prices pricesForNight(int day);

    // Counters above this show their marker; above kDeadlyPoint the member dies.
    static constexpr int kWarningPoint = 10;
    static constexpr int kDeadlyPoint = 20;

    // The night's accounting, once per night, before the panel is first shown.
    void DayEnd();
    // Payment and day change, on waking.
    void ProgressEnd();
    // Brings `_spending` and the prices in line with the two toggles (the panel does this every
    // frame; waking does it first, so the check and the payment see the same selection).
    void updateSelection();
    // The day's salary as the shift reports it; 0 without a shift.
    int salary() const;

    static void describe(engine::TypeBuilder<SleepPanel>& t);

protected:
    void Update() override;

private:
    ImmigrantManager* manager();
};

}  // namespace game
