/*
 * Sets up the game scene in two steps and restores the saved day section. GameManager::Start
 * handles what must be right at once, then schedules Init, which arranges the views from the two
 * scene flags and the stored letter state. GameLoadManager works separately in its own Start and
 * passes the saved section to the immigrant queue. Both classes take their decisions from the
 * progress store, so the moment Init writes to it matters.
 */
#include "game/progress/game_manager.h"

#include <optional>
#include <string>

#include "engine/engine.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/immigrants/talk_panel.h"
#include "game/localization/localized_text.h"
#include "game/progress/progress_keys.h"
#include "game/progress/saved_volume.h"
#include "game/show_hide.h"

namespace game {

void GameManager::describe(engine::TypeBuilder<GameManager>& t) {
    t.field("isDeskCameraActive", &GameManager::isDeskCameraActive);
    t.field("isPlayerMotorActive", &GameManager::isPlayerMotorActive);
    t.field("playerDeskCamera", &GameManager::playerDeskCamera);
    t.field("playerMotor", &GameManager::playerMotor);
    t.field("deskCanvas", &GameManager::deskCanvas);
    t.field("generalInfoText", &GameManager::generalInfoText);
    t.field("civilObj", &GameManager::civilObj);
    t.field("hudCanvas", &GameManager::hudCanvas);
    t.field("letter", &GameManager::letter);
    t.field("doorBoxCoolder", &GameManager::doorBoxCoolder);
    t.field("saveicon", &GameManager::saveicon);
    t.field("immigrantManager", &GameManager::immigrantManager);
    t.field("volumeSlider", &GameManager::volumeSlider);
    t.field("audioMixer", &GameManager::audioMixer);
    t.method("Init", &GameManager::Init);
}
ENGINE_COMPONENT(GameManager);

void GameManager::Start() {
    engine().setTimeScale(1);
    if (progress::gameInProgress(store())) setShown(saveicon, false);
    invoke("Init", kInitDelaySeconds);
    applySavedVolume(store(), volumeSlider.get(), audioMixer.get());
}

void GameManager::Init() {
    // The two flags are tested one after the other, not as alternatives. With both set, this block
    // shows playerMotor and hides playerDeskCamera, then the next block reverses both, so the desk
    // view is what remains.
    if (isPlayerMotorActive) {
        setShown(deskCanvas, false);
        setShown(playerDeskCamera, false);
        setShown(playerMotor, true);
        setShown(generalInfoText, true);
        setShown(civilObj, false);
    }
    if (isDeskCameraActive) {
        setShown(playerDeskCamera, true);
        setShown(playerMotor, false);
        setShown(generalInfoText, false);
        setShown(civilObj, true);
    }
    // Signing sets this, not closing the letter, so a game left between the two also starts
    // without the letter and the blocker.
    if (progress::letterSigned(store())) {
        setShown(letter, false);
        setShown(doorBoxCoolder, false);
    } else {
        // Letter::CloseButtonn shows this interface again.
        setShown(hudCanvas, false);
        const std::optional<std::string> line = chooseLanguage(
            store(), {.english = "In the end, we have waited for this letter for days.",
                      .simplifiedchinese = "终于，这封信我们已经等了好几天了。",
                      .russian = "В конце концов, мы ждали этого письма несколько дней.",
                      .spanish = "Al final, hemos esperado esta carta por días.",
                      .german = "Am Ende haben wir tagelang auf diesen Brief gewartet.",
                      .portuguese = "No final, esperamos por esta carta por dias.",
                      .french = "En fin de compte, nous attendons cette lettre depuis des jours.",
                      .turkish = "Sonunda, bu mektubu günlerce bekledik."});
        // Without a line for the current language, or without a talk panel in the scene, the intro
        // is skipped and the rest of Init still runs.
        if (line)
            if (TalkPanel* panel = TalkPanel::Instance.get())
                panel->Talk(*line, kIntroLineDelaySeconds);
    }
    // Written half a second after Start, so the gameInProgress checks in both Start methods see
    // the state from before this run. Marking it earlier could make a new game look like a
    // continued one.
    progress::markGameStarted(store());
}

void GameLoadManager::describe(engine::TypeBuilder<GameLoadManager>& t) {
    t.field("immigrantManager", &GameLoadManager::immigrantManager);
}
ENGINE_COMPONENT(GameLoadManager);

void GameLoadManager::Start() {
    if (!progress::gameInProgress(store())) return;
    if (ImmigrantManager* queue = immigrantManager.get())
        queue->section = progress::savedDaySection(store());
}

}  // namespace game
