/*
 * Runs the family's nights and bills through one table, kFamily, whose pointers to members let the
 * same loops serve all four people. DayEnd raises the counters, settles deaths and sets the
 * night's prices; Update then keeps `_spending` level with the two toggles and refreshes the
 * labels; ProgressEnd charges the choice and advances the day section. They share the counters,
 * the dead flags and the price fields, so DayEnd has to come first: until it runs, the amounts to
 * charge are still 0.
 */
#include "game/town/sleep_panel.h"

#include <cstdlib>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/ui.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/progress/audio_manager.h"
#include "game/progress/end_game_manager.h"
#include "game/progress/progress_keys.h"
#include "game/show_hide.h"
#include "game/town/bound_component.h"
#include "game/town/day_time_control_door.h"

namespace game {

ENGINE_COMPONENT(SleepPanel);

namespace {

// One family member's part of the panel, as members of SleepPanel.
struct Member {
    // Pointers to members, not objects: the table is constant, and `this->*m.dead` picks the field
    // out of the panel at hand.
    engine::ObjectRef SleepPanel::*markers[3];  // cold, hunger, sickness
    // Index i here and in `markers` must mean the same affliction, since DayEnd uses one index for
    // both.
    int SleepPanel::*points[3];                 // the same three counters
    bool SleepPanel::*dead;
    engine::ObjectRef SleepPanel::*deadIcon;
    engine::ObjectRef SleepPanel::*grave;
    engine::ObjectRef SleepPanel::*figure;
};

// In the order every night goes through them: the uncle, the wife, the son, the mother-in-law.
const std::array<Member, 4> kFamily = {{
    {{&SleepPanel::uncleCold, &SleepPanel::uncleHungry, &SleepPanel::uncleSick},
     {&SleepPanel::uncleColdPoint, &SleepPanel::uncleHungryPoint, &SleepPanel::uncleSickPoint},
     &SleepPanel::dead_uncle,
     &SleepPanel::deadUncleIcon,
     &SleepPanel::grave1,
     &SleepPanel::uncle},
    {{&SleepPanel::WifeCold, &SleepPanel::WifeHungry, &SleepPanel::WifeSick},
     {&SleepPanel::wifeCOldPoint, &SleepPanel::wifeHungryPoint, &SleepPanel::wifeSickPoint},
     &SleepPanel::dead_wife,
     &SleepPanel::deadWifeIcon,
     &SleepPanel::grave2,
     &SleepPanel::wife},
    {{&SleepPanel::sonCold, &SleepPanel::sonHungry, &SleepPanel::sonSick},
     {&SleepPanel::sonColPoint, &SleepPanel::sonHungryPoint, &SleepPanel::sonSickPoint},
     &SleepPanel::dead_son,
     &SleepPanel::deadSonIcon,
     &SleepPanel::grave3,
     &SleepPanel::son},
    {{&SleepPanel::motherinlawCold, &SleepPanel::motherinlawHungry, &SleepPanel::motherinlawSick},
     {&SleepPanel::motherinLawColdPoint, &SleepPanel::motherinLawHungryPoint,
      &SleepPanel::motherinLawSickPoint},
     &SleepPanel::dead_motherinlaw,
     &SleepPanel::deadMotherInLawIcon,
     &SleepPanel::grave4,
     &SleepPanel::motherinlaw},
}};

// Positions in Member::points and Member::markers; reordering either array means changing these
// too.
constexpr int kCold = 0, kHunger = 1, kSickness = 2;

// A label that is not set is skipped, so the accounting goes on without it.
void write(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->text = text;
}

// A missing toggle counts as off, so its item is neither added to the spending nor charged.
bool isOn(const engine::Ref<engine::Toggle>& toggle) {
    const engine::Toggle* t = toggle.get();
    return t && t->isOn();
}

// One of the two paid items: the toggle's state moves its price between the unselected and
// the selected field, and in and out of the night's spending.
void follow(bool selected, int& unselectedPrice, int& selectedPrice, int& spending) {
    // The price sits in exactly one of the two fields, and 0 marks the empty one, so repeated
    // calls with an unchanged toggle do nothing. On the first night food costs 3 and rent 7:
    // ticking food takes `spending` from -7 to -10 and leaves 0 in the unselected field; unticking
    // brings back -7 and 3.
    if (selected && unselectedPrice != 0) {
        selectedPrice = unselectedPrice;
        spending -= unselectedPrice;
        unselectedPrice = 0;
    } else if (!selected && selectedPrice != 0) {
        spending += selectedPrice;
        unselectedPrice += selectedPrice;
        selectedPrice = 0;
    }
}

}  // namespace

// The strings are the names by which fields and methods are reached from outside the C++ code, so
// unusual spellings such as "wifeCOldPoint" have to stay even if a member is renamed.
void SleepPanel::describe(engine::TypeBuilder<SleepPanel>& t) {
    t.field("uncleCold", &SleepPanel::uncleCold);
    t.field("uncleHungry", &SleepPanel::uncleHungry);
    t.field("uncleSick", &SleepPanel::uncleSick);
    t.field("WifeCold", &SleepPanel::WifeCold);
    t.field("WifeHungry", &SleepPanel::WifeHungry);
    t.field("WifeSick", &SleepPanel::WifeSick);
    t.field("sonCold", &SleepPanel::sonCold);
    t.field("sonHungry", &SleepPanel::sonHungry);
    t.field("sonSick", &SleepPanel::sonSick);
    t.field("motherinlawCold", &SleepPanel::motherinlawCold);
    t.field("motherinlawHungry", &SleepPanel::motherinlawHungry);
    t.field("motherinlawSick", &SleepPanel::motherinlawSick);
    t.field("saveIcon", &SleepPanel::saveIcon);
    t.field("uncleColdPoint", &SleepPanel::uncleColdPoint);
    t.field("wifeCOldPoint", &SleepPanel::wifeCOldPoint);
    t.field("sonColPoint", &SleepPanel::sonColPoint);
    t.field("motherinLawColdPoint", &SleepPanel::motherinLawColdPoint);
    t.field("uncleHungryPoint", &SleepPanel::uncleHungryPoint);
    t.field("wifeHungryPoint", &SleepPanel::wifeHungryPoint);
    t.field("sonHungryPoint", &SleepPanel::sonHungryPoint);
    t.field("motherinLawHungryPoint", &SleepPanel::motherinLawHungryPoint);
    t.field("uncleSickPoint", &SleepPanel::uncleSickPoint);
    t.field("wifeSickPoint", &SleepPanel::wifeSickPoint);
    t.field("sonSickPoint", &SleepPanel::sonSickPoint);
    t.field("motherinLawSickPoint", &SleepPanel::motherinLawSickPoint);
    t.field("dayTimeControlDoor", &SleepPanel::dayTimeControlDoor);
    t.field("food", &SleepPanel::food);
    t.field("heat", &SleepPanel::heat);
    t.field("_spending", &SleepPanel::_spending);
    t.field("_foodGrevne", &SleepPanel::_foodGrevne);
    t.field("_rentGrevne", &SleepPanel::_rentGrevne);
    t.field("_heatGrevne", &SleepPanel::_heatGrevne);
    t.field("oldFoodGrevne", &SleepPanel::oldFoodGrevne);
    t.field("oldHeatGrevne", &SleepPanel::oldHeatGrevne);
    t.field("_heatCount", &SleepPanel::_heatCount);
    t.field("_foodCount", &SleepPanel::_foodCount);
    t.field("_rentCount", &SleepPanel::_rentCount);
    t.field("totalGrevnesText", &SleepPanel::totalGrevnesText);
    t.field("totalGrevnesTextTotalText", &SleepPanel::totalGrevnesTextTotalText);
    t.field("salaryText", &SleepPanel::salaryText);
    t.field("dead_uncle", &SleepPanel::dead_uncle);
    t.field("dead_wife", &SleepPanel::dead_wife);
    t.field("dead_son", &SleepPanel::dead_son);
    t.field("dead_motherinlaw", &SleepPanel::dead_motherinlaw);
    t.field("deadUncleIcon", &SleepPanel::deadUncleIcon);
    t.field("deadWifeIcon", &SleepPanel::deadWifeIcon);
    t.field("deadSonIcon", &SleepPanel::deadSonIcon);
    t.field("deadMotherInLawIcon", &SleepPanel::deadMotherInLawIcon);
    t.field("grave1", &SleepPanel::grave1);
    t.field("grave2", &SleepPanel::grave2);
    t.field("grave3", &SleepPanel::grave3);
    t.field("grave4", &SleepPanel::grave4);
    t.field("wife", &SleepPanel::wife);
    t.field("son", &SleepPanel::son);
    t.field("uncle", &SleepPanel::uncle);
    t.field("motherinlaw", &SleepPanel::motherinlaw);
    t.field("snoringObject", &SleepPanel::snoringObject);
    t.field("day", &SleepPanel::day);
    t.field("rentShowText", &SleepPanel::rentShowText);
    t.field("foodShowText", &SleepPanel::foodShowText);
    t.field("heatShowText", &SleepPanel::heatShowText);
    t.field("immigrantManager", &SleepPanel::immigrantManager);
    t.field("workDeskManager", &SleepPanel::workDeskManager);
    t.field("busPanel", &SleepPanel::busPanel);
    t.field("interstitialAd", &SleepPanel::interstitialAd);
    t.method("DayEnd", &SleepPanel::DayEnd);
    t.method("ProgressEnd", &SleepPanel::ProgressEnd);
}

// Rows are {food, rent, heat}, in the order of Prices. Index 0 gives 3, 7, 3 and index 7 gives 10,
// 15, 13; from 8 on, and for a negative day, the fallback 13, 18, 14 applies.
SleepPanel::Prices SleepPanel::pricesForNight(int day) {
    static constexpr Prices kByNight[] = {{3, 7, 3},  {4, 8, 4},   {5, 9, 6},    {7, 10, 7},
                                          {8, 11, 8}, {9, 13, 10}, {10, 14, 11}, {10, 15, 13}};
    if (day >= 0 && day < static_cast<int>(std::size(kByNight))) return kByNight[day];
    return {13, 18, 14};
}

// Keeps what it finds in immigrantManager; an empty result is not remembered, so the next call
// searches again.
ImmigrantManager* SleepPanel::manager() {
    // The panel is hidden from the start, so it has not woken when the first night asks.
    if (!immigrantManager) immigrantManager = engine().findObjectOfType<ImmigrantManager>(true);
    return immigrantManager.get();
}

// The field is read as a float and its fraction dropped: 12.9 shows as 12.
int SleepPanel::salary() const {
    const std::optional<float> pay =
        bound::getNumber(bound::find(workDeskManager.get(), "WorkDeskManager"), "salary");
    return pay ? static_cast<int>(*pay) : 0;
}

// Must run once per night: each call grows the counters and also moves `day` on, so a repeat would
// charge the next row's prices.
void SleepPanel::DayEnd() {
    // Every counter grows, in the fixed order: all colds, then all hungers, then all sicknesses.
    for (int counter : {kCold, kHunger, kSickness})
        for (const Member& m : kFamily) this->*m.points[counter] += random().range(0, 10);

    for (int counter : {kCold, kHunger, kSickness})
        for (const Member& m : kFamily) {
            // Both limits are strict: 10 shows nothing, 11 shows the marker, 20 is survived and 21
            // kills. With at most 9 added a night, a counter starting at 0 can reach 18 after two
            // nights, so the third is the earliest that can be deadly. The dead are skipped, so a
            // death from cold raises no hunger marker afterwards.
            if (this->*m.dead || this->*m.points[counter] <= kWarningPoint) continue;
            setShown(this->*m.markers[counter], true);
            if (this->*m.points[counter] > kDeadlyPoint) {
                this->*m.dead = true;
                setShown(this->*m.figure, false);
                setShown(this->*m.grave, true);
            }
        }

    // Each night starts with nothing selected; a toggle left on would make the next
    // updateSelection add its price to the new night's spending.
    if (engine::Toggle* t = food.get()) t->setIsOn(false);
    if (engine::Toggle* t = heat.get()) t->setIsOn(false);

    const Prices prices = pricesForNight(day);
    // Counted up only after the lookup, so the first night uses row 0.
    ++day;
    _foodGrevne = prices.food;
    _rentGrevne = prices.rent;
    _heatGrevne = prices.heat;
    // Cleared along with the toggles: a leftover 3 would look like an item just unticked, and
    // follow would add it to both the spending and the new price.
    oldFoodGrevne = 0;
    oldHeatGrevne = 0;
    write(rentShowText, "-" + std::to_string(prices.rent));
    write(foodShowText, "-" + std::to_string(prices.food));
    write(heatShowText, "-" + std::to_string(prices.heat));
    // Separate copies for ProgressEnd, because follow sets `_foodGrevne` and `_heatGrevne` to 0
    // while an item is selected.
    _heatCount = prices.heat;
    _foodCount = prices.food;
    _rentCount = prices.rent;
    _spending = -prices.rent;

    // Only the rent counts here, as nothing is selected yet. Money equal to the rent is enough:
    // with a rent of 7, 7 passes and 6 brings the money ending.
    if (progress::money(store()) < std::abs(_spending)) {
        progress::markMoneyEnding(store());
        if (EndGameManager* endings = EndGameManager::Instance.get()) endings->EndGamePanel();
    } else {
        setShown(snoringObject, true);
    }

    write(salaryText, "+" + std::to_string(salary()));
    bound::call(bound::find(busPanel.get(), "BusPanel"), "BusIsHome");
}

void SleepPanel::updateSelection() {
    follow(isOn(food), _foodGrevne, oldFoodGrevne, _spending);
    follow(isOn(heat), _heatGrevne, oldHeatGrevne, _spending);
}

void SleepPanel::Update() {
    bool everyoneDead = true;
    for (const Member& m : kFamily) {
        if (!(this->*m.dead)) {
            everyoneDead = false;
            continue;
        }
        // Replaces the markers DayEnd raised, including the one for the counter that killed.
        setShown(this->*m.deadIcon, true);
        for (auto marker : m.markers) setShown(this->*marker, false);
    }
    // Without the check for a recorded death, this branch would run again every frame once all
    // four are dead.
    if (everyoneDead && !progress::familyDeathRecorded(store())) {
        progress::markFamilyDead(store());
        if (EndGameManager* endings = EndGameManager::Instance.get()) endings->EndGamePanel();
    }

    // Comes before the labels so that they show this frame's choice: 50 grevne with a spending of
    // -10 reads 50 and 40.
    updateSelection();
    const int money = progress::money(store());
    write(totalGrevnesTextTotalText, std::to_string(money));
    write(totalGrevnesText, std::to_string(money + _spending));
}

// Charges without comparing the sum with the money, so the caller has to do that first. Payment
// happens on every call; only the day change below depends on `dayEnd`.
void SleepPanel::ProgressEnd() {
    engine::PreferencesStore& s = store();
    if (isOn(heat)) {
        progress::addMoney(s, -_heatCount);
        for (const Member& m : kFamily) this->*m.points[kCold] = 0;
    }
    if (isOn(food)) {
        progress::addMoney(s, -_foodCount);
        for (const Member& m : kFamily) this->*m.points[kHunger] = 0;
    }
    // The rent is due whatever the toggles say. With food and heat on the first night the three
    // charges make 3 + 3 + 7 = 13, the same as `_spending` without its sign.
    progress::addMoney(s, -_rentCount);
    setShown(snoringObject, false);
    AudioManager::request(&AudioManager::yawn, 0.2f, 0.5f);

    ImmigrantManager* queue = manager();
    // The night is already paid at this point; without a finished day the section, the save and
    // the ad are left alone.
    if (!queue || !queue->dayEnd) return;
    // Cleared so that another call cannot advance the section a second time for the same day.
    queue->dayEnd = false;
    ++queue->section;
    if (DayTimeControlDoor* door = dayTimeControlDoor.get()) door->timeControl = true;
    // Stored after the increment, so a continued game starts in the new section.
    progress::saveDaySection(s, queue->section);
    setShown(saveIcon, true);

    // Reached when the section becomes 7. The end panel opens either way; the spies only decide
    // whether the normal ending is marked.
    if (queue->section > 6) {
        if (progress::spiesAllowNormalEnding(s)) progress::markNormalEnding(s);
        if (EndGameManager* endings = EndGameManager::Instance.get()) endings->EndGamePanel();
    }
    if (progress::adsShown(s)) interstitialAd.invoke();
}

}  // namespace game
