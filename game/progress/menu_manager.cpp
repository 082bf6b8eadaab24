/*
 * Turns the main menu's button presses into store changes and the start of the game scene. New
 * Game, the confirmation's Okay and Continue all meet in StartGame; the first two pass through
 * resetStore before it, while Continue leaves the save as it is. Each of the three asks starting()
 * first, so once the scene loader reports a load under way, further presses do nothing.
 */
#include "game/progress/menu_manager.h"

#include "engine/application.h"
#include "engine/engine.h"
#include "game/localization/language_flags.h"
#include "game/localization/language_panel.h"
#include "game/progress/progress_keys.h"
#include "game/progress/saved_volume.h"
#include "game/progress/scene_loader.h"

namespace game {

void MenuManager::describe(engine::TypeBuilder<MenuManager>& t) {
    t.field("newGameButton", &MenuManager::newGameButton);
    t.field("continueBtn", &MenuManager::continueBtn);
    t.field("checkWindow", &MenuManager::checkWindow);
    t.field("optionsPanel", &MenuManager::optionsPanel);
    t.field("mySource", &MenuManager::mySource);
    t.field("clipButton", &MenuManager::clipButton);
    t.field("sceneLoader", &MenuManager::sceneLoader);
    t.field("volumeSlider", &MenuManager::volumeSlider);
    t.field("audioMixer", &MenuManager::audioMixer);
    t.field("languagePanel", &MenuManager::languagePanel);
    t.field("adsDelete", &MenuManager::adsDelete);
    t.field("startAds", &MenuManager::startAds);
    t.method("NewGameButton", &MenuManager::NewGameButton);
    t.method("ContinueButton", &MenuManager::ContinueButton);
    t.method("OpenOptionsPanel", &MenuManager::OpenOptionsPanel);
    t.method("ExitGame", &MenuManager::ExitGame);
    t.method("CheckWindowOkayButton", &MenuManager::CheckWindowOkayButton);
    t.method("ButtonSfx", &MenuManager::ButtonSfx);
}
ENGINE_COMPONENT(MenuManager);

void MenuManager::Start() {
    engine().setTimeScale(1);
    // ContinueButton does not check for a save itself; it relies on the button being disabled
    // here.
    if (engine::Button* button = continueBtn.get())
        button->interactable = progress::canContinue(store());
    applySavedVolume(store(), volumeSlider.get(), audioMixer.get());
}

void MenuManager::OpenOptionsPanel() {
    if (engine::GameObject* panel = optionsPanel.get()) panel->setActive(true);
}

void MenuManager::ExitGame() { engine().service<engine::Application>().quit(); }

void MenuManager::ButtonSfx() {
    forceSimplifiedChinese(store());
    if (engine::AudioSource* source = mySource.get()) source->playOneShot(clipButton, kClickVolume);
}

void MenuManager::NewGameButton() {
    if (starting()) return;
    // Nothing is reset on this path. The store stays untouched until CheckWindowOkayButton runs,
    // so leaving the window without Okay keeps the save.
    if (progress::newGameNeedsConfirmation(store())) {
        if (engine::GameObject* window = checkWindow.get()) window->setActive(true);
        return;
    }
    // With no save to confirm over, the ads entry is requested regardless of adsDelete, which only
    // the confirmed reset consults.
    resetStore(true);
    StartGame();
}

void MenuManager::CheckWindowOkayButton() {
    if (starting()) return;
    resetStore(adsDelete);
    StartGame();
}

void MenuManager::ContinueButton() {
    if (!starting()) StartGame();
}

// The start buttons are disabled once a game is starting, but the confirmation's Okay stays
// clickable over the loading label; a second reset then would rewrite the store under the load.
bool MenuManager::starting() const {
    // The loader's own flag is the only record of a start. Without a loader this is false, and the
    // buttons stay usable.
    const SceneLoader* loader = sceneLoader.get();
    return loader && loader->loadScene;
}

void MenuManager::resetStore(bool writeNoAds) {
    const LanguagePanel* panel = languagePanel.get();
    // The language is read from the panel at the moment of the reset, with Simplified Chinese
    // standing in when the scene has no panel.
    progress::newGameReset(store(), panel ? panel->languageInt : kSimplifiedChinese, writeNoAds);
}

void MenuManager::StartGame() {
    // Comes after any resetStore call, so it has the last word over the language written there.
    forceSimplifiedChinese(store());
    if (engine::Button* button = newGameButton.get()) button->interactable = false;
    if (engine::Button* button = continueBtn.get()) button->interactable = false;
    if (SceneLoader* loader = sceneLoader.get()) loader->GoGame();
    // Raised whether or not a scene loader was found.
    startAds.invoke();
}

}  // namespace game
