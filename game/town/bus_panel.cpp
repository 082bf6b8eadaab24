/*
 * Update turns the slider position into a fare, a destination name and the state of the travel
 * button, and ride turns the same position into a move. Positions are relative to where the bus
 * waits, so fare, travelAllowed, the name tables and the branches of ride must agree on what each
 * one means. Travel hands over to the ad, TravelRewarded settles the money and starts ride, and
 * ride moves everyone and updates the stop. OpenPanel holds the player, and either Exit or the end
 * of ride lets go.
 */
#include "game/town/bus_panel.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/localization/localized_text.h"
#include "game/progress/audio_manager.h"
#include "game/progress/progress_keys.h"
#include "game/show_hide.h"
#include "game/town/ad_requests.h"
#include "game/town/first_person_controller.h"

namespace game {

namespace {

// Reads the object's own flag, the one setShown writes, and not the state of its parents as
// isShown does. The stop therefore stays the same when a parent of the bus objects is hidden.
bool shown(const engine::ObjectRef& object) {
    const engine::GameObject* o = object.get();
    return o && o->activeSelf();
}

const LocalizedText kHome{.english = "Home",
                          .simplifiedchinese = "家",
                          .russian = "Главная",
                          .spanish = "Casa",
                          .german = "Zuhause",
                          .portuguese = "Casa",
                          .french = "Accueil",
                          .turkish = "Ev"};
const LocalizedText kHighway{.english = "Highway",
                             .simplifiedchinese = "高速公路",
                             .russian = "Шоссе",
                             .spanish = "Autopista",
                             .german = "Autobahn",
                             .portuguese = "Rodovia",
                             .french = "Autoroute",
                             .turkish = "Otoban"};
const LocalizedText kBorder{.english = "Border",
                            .simplifiedchinese = "边界",
                            .russian = "бордюр",
                            .spanish = "Frontera",
                            .german = "Rand",
                            .portuguese = "Fronteira",
                            .french = "Frontière",
                            .turkish = "Sınır"};

}  // namespace

void BusPanel::describe(engine::TypeBuilder<BusPanel>& t) {
    t.field("playerController", &BusPanel::playerController);
    t.field("car", &BusPanel::car);
    t.field("busPanel", &BusPanel::busPanel);
    t.field("busIsHome", &BusPanel::busIsHome);
    t.field("fader", &BusPanel::fader);
    t.field("busHomeObj", &BusPanel::busHomeObj);
    t.field("busHighwayObj", &BusPanel::busHighwayObj);
    t.field("busWorkObj", &BusPanel::busWorkObj);
    t.field("workPos", &BusPanel::workPos);
    t.field("homePos", &BusPanel::homePos);
    t.field("highwayPos", &BusPanel::highwayPos);
    t.field("carWorkPos", &BusPanel::carWorkPos);
    t.field("carHomePos", &BusPanel::carHomePos);
    t.field("carHighwayPos", &BusPanel::carHighwayPos);
    t.field("stationSlider", &BusPanel::stationSlider);
    t.field("stationText", &BusPanel::stationText);
    t.field("moneyText", &BusPanel::moneyText);
    t.field("feeText", &BusPanel::feeText);
    t.field("immigrantManager", &BusPanel::immigrantManager);
    t.field("travelButton", &BusPanel::travelButton);
    t.field("fee", &BusPanel::fee);
    t.method("OpenPanel", &BusPanel::OpenPanel);
    t.method("Exit", &BusPanel::Exit);
    t.method("Travel", &BusPanel::Travel);
    // Travel passes this name as text, so the two strings must stay equal or the reward finds no
    // method to call.
    t.method("TravelRewarded", &BusPanel::TravelRewarded);
    t.method("BusIsHome", &BusPanel::BusIsHome);
    t.method("BusIsJob", &BusPanel::BusIsJob);
}
ENGINE_COMPONENT(BusPanel);

// For example, section 3 with slider 2 gives 13, the second fare of the third row. Section 0 or 8
// is outside the table and gives 22. A slider outside 0 to 2 costs nothing.
int BusPanel::fare(int section, int slider, bool highwayBusShown) {
    if (slider < 0 || slider > 2) return 0;
    // Fares to slider positions 1 and 2 by day section; position 0 is free from section 2 on.
    struct Fares {
        int one, two;
    };
    static constexpr Fares kBySection[] = {{4, 9},  {5, 11}, {6, 13}, {7, 15},
                                           {8, 16}, {9, 18}, {10, 20}};
    static constexpr Fares kOtherSections = {11, 22};
    // From Highway in section 1 the middle position is free and both ends cost 4. This must come
    // before the test for position 0, which would otherwise make that end free.
    if (section == 1 && highwayBusShown) return slider == 1 ? 0 : 4;
    if (slider == 0) return 0;
    const Fares f = section >= 1 && section <= 7 ? kBySection[section - 1] : kOtherSections;
    return slider == 1 ? f.one : f.two;
}

// The position of the stop where the bus already waits is refused: the middle one at Highway, and
// 0 at either end, because the names are reversed at Border.
bool BusPanel::travelAllowed(int slider, bool highwayBusShown, bool workBusShown) {
    if (highwayBusShown && !workBusShown) return slider == 0 || slider == 2;
    return slider == 1 || slider == 2;
}

// busIsHome is tested first and wins over the state of the Highway object.
BusPanel::Stop BusPanel::busStop() const {
    if (busIsHome) return Stop::Home;
    return shown(busHighwayObj) ? Stop::Highway : Stop::Border;
}

int BusPanel::sliderValue() const {
    // Rounds to the nearest whole position, so 1.6 counts as 2; without a slider the position is
    // 0.
    return stationSlider ? static_cast<int>(std::lround(stationSlider->value())) : 0;
}

void BusPanel::Start() {
    if (!playerController)
        playerController = engine().findObjectOfType<FirstPersonController>(true);
}

void BusPanel::Update() {
    engine::PreferencesStore& store = engine().store();
    if (moneyText) moneyText->text = std::to_string(progress::money(store));
    if (feeText) feeText->text = std::to_string(fee) + " 元";

    const int slider = sliderValue();
    // Without a manager the section is 0, which fare charges at the rates for sections outside its
    // table, 11 and 22.
    const int section = immigrantManager ? immigrantManager->section : 0;
    fee = fare(section, slider, shown(busHighwayObj));
    if (travelButton)
        travelButton->interactable = travelAllowed(slider, shown(busHighwayObj), shown(busWorkObj));

    // At Border the slider reads from the near end: Border, Highway, Home.
    const LocalizedText* byHome[] = {&kHome, &kHighway, &kBorder};
    // With the bus at Border, slider 2 reads Home, and ride takes the player there because
    // busIsHome is false. At Home the same position reads Border.
    const LocalizedText* byBorder[] = {&kBorder, &kHighway, &kHome};
    if (stationText && slider >= 0 && slider <= 2) {
        const LocalizedText& name = *(busStop() == Stop::Border ? byBorder : byHome)[slider];
        if (auto text = chooseLanguage(store, name)) stationText->text = *text;
    }
}

// Two flags have to move together: the walker's own stuck, and mouseStuck, which is static and so
// is set even when no walker was found.
void BusPanel::holdPlayer(bool held) {
    if (playerController) playerController->stuck = held;
    FirstPersonController::mouseStuck = held;
}

void BusPanel::OpenPanel() {
    holdPlayer(true);
    setShown(busPanel, true);
}

void BusPanel::Exit() {
    AudioManager::request(&AudioManager::gamblingClick, 0.2f, 0);
    holdPlayer(false);
    setShown(busPanel, false);
}

void BusPanel::Travel() { requestRewardedAd(*this, "TravelRewarded", kRewardDialog); }

void BusPanel::TravelRewarded() {
    engine::PreferencesStore& store = engine().store();
    // The fare is added before the test, so comparing the total with the fare asks whether the
    // player had anything before. With 0 money and a fare of 9 the total is 9, and the method ends
    // with the 9 kept. With 5 the total is 14, the ride starts, and taking 9 away leaves 5.
    progress::addMoney(store, fee);
    AudioManager::request(&AudioManager::gamblingClick, 0.2f, 0);
    // Nothing or less before the ad: the fare stays with the player and the bus stays put.
    if (progress::money(store) <= fee) return;
    // Only the panel is hidden here; the player stays held until ride calls holdPlayer(false).
    setShown(busPanel, false);
    startRoutine(ride());
    if (fader) {
        fader->setBool("on", true);
        fader->gameObject().setActive(true);
    }
    progress::addMoney(store, -fee);
}

// The player takes only the target's position and keeps the current facing, while the car takes
// rotation as well. Each is moved on its own, so a missing car or target does not stop the player
// from arriving.
void BusPanel::arrive(const engine::ObjectRef& playerTarget, const engine::ObjectRef& carTarget) {
    if (playerController)
        if (const engine::GameObject* to = playerTarget.get())
            playerController->transform().setPosition(to->transform().position());
    if (engine::GameObject* moved = car.get())
        if (const engine::GameObject* to = carTarget.get()) {
            moved->transform().setRotation(to->transform().rotation());
            moved->transform().setPosition(to->transform().position());
        }
}

// ride passes exactly one true, which keeps a single bus visible and lets busStop tell Highway
// from Border.
void BusPanel::showBuses(bool home, bool highway, bool work) {
    setShown(busHomeObj, home);
    setShown(busHighwayObj, highway);
    setShown(busWorkObj, work);
}

// Runs for about three seconds: one for the fade out, one between the move and the fade in, and
// one before the fader object is hidden.
engine::Routine BusPanel::ride() {
    AudioManager::request(&AudioManager::truckSfx, 0.5f, 0);
    co_await engine::waitSeconds(1);

    const int slider = sliderValue();
    // Sampled before any branch calls showBuses, which changes the very flag being tested.
    const bool atHighway = shown(busHighwayObj);
    // At either end, any position but the middle one leads to the opposite end, and busIsHome
    // tells which end that is.
    if (slider != 1 && !atHighway) {
        // From one end of the line to the other.
        if (busIsHome) {
            arrive(workPos, carWorkPos);
            busIsHome = false;
            showBuses(false, false, true);
        } else {
            arrive(homePos, carHomePos);
            busIsHome = true;
            showBuses(true, false, false);
        }
    } else if (!atHighway) {
        arrive(highwayPos, carHighwayPos);
        busIsHome = false;
        showBuses(false, true, false);
    } else if (slider == 2) {
        // From Highway, position 2 is Border and position 0 is Home. Position 1 matches no branch,
        // so nobody moves, but the fade and the player's release below still run.
        arrive(workPos, carWorkPos);
        busIsHome = false;
        showBuses(false, false, true);
    } else if (slider == 0) {
        arrive(homePos, carHomePos);
        busIsHome = true;
        showBuses(true, false, false);
    }
    co_await engine::waitSeconds(1);

    if (fader) fader->setBool("on", false);
    holdPlayer(false);
    requestInterstitial(engine());
    co_await engine::waitSeconds(1);
    // Hidden a second after "on" is cleared, which leaves the animator time to play the fade in.
    if (fader) fader->gameObject().setActive(false);
}

void BusPanel::BusIsHome() {
    busIsHome = true;
    setShown(busHomeObj, true);
    setShown(busWorkObj, false);
}

void BusPanel::BusIsJob() {
    busIsHome = false;
    setShown(busHomeObj, false);
    setShown(busWorkObj, true);
}

}  // namespace game
