/*
 * Carries out what the options panel's controls ask for: mixer level, window size, full screen,
 * pausing and leaving for the menu. Opening and closing, by the esc button or by CloseOptionsMenu,
 * both go through showPanel, so panel visibility, time scale and the look freeze change together.
 * Volume changes reach the mixer and the store in the same call, and Start puts the stored value
 * back on slider and mixer.
 */
#include "game/progress/settings_menu.h"

#include <string>

#include "engine/engine.h"
#include "engine/screen.h"
#include "game/progress/audio_manager.h"
#include "game/progress/key_bindings.h"
#include "game/progress/progress_keys.h"
#include "game/progress/saved_volume.h"
#include "game/town/first_person_controller.h"

namespace game {

void SettingsMenu::describe(engine::TypeBuilder<SettingsMenu>& t) {
    t.field("audioMixer", &SettingsMenu::audioMixer);
    t.field("resolutionDropdown", &SettingsMenu::resolutionDropdown);
    t.field("resolutions", &SettingsMenu::resolutions);
    t.field("currentResolutionIndex", &SettingsMenu::currentResolutionIndex);
    t.field("volumeSlider", &SettingsMenu::volumeSlider);
    t.field("isMainOptions", &SettingsMenu::isMainOptions);
    t.field("optionsPanel", &SettingsMenu::optionsPanel);
    t.field("cursorActuallyVisible", &SettingsMenu::cursorActuallyVisible);
    t.method("SetVolume", &SettingsMenu::SetVolume);
    t.method("SetResolution", &SettingsMenu::SetResolution);
    t.method("SetFullScreen", &SettingsMenu::SetFullScreen);
    t.method("CloseOptionsMenu", &SettingsMenu::CloseOptionsMenu);
    t.method("OpenMenu", &SettingsMenu::OpenMenu);
}
ENGINE_COMPONENT(SettingsMenu);

void SettingsMenu::Start() { applySavedVolume(store(), volumeSlider.get(), audioMixer.get()); }

void SettingsMenu::SetVolume(float volume) {
    if (engine::AudioMixer* mixer = audioMixer.get()) mixer->setFloat("volume", volume);
    // Saved even when there is no mixer, so the choice still reaches the next applySavedVolume.
    progress::saveVolume(store(), volume);
}

void SettingsMenu::SetResolution(int resolutionIndex) {
    // The size is cast to int so that the comparison stays signed. With three sizes, 0 to 2 pass;
    // with an empty list every index is refused.
    if (resolutionIndex < 0 || resolutionIndex >= static_cast<int>(resolutions.size())) {
        log("SettingsMenu: no resolution " + std::to_string(resolutionIndex) + " among " +
            std::to_string(resolutions.size()));
        return;
    }
    const engine::Vec2 size = resolutions[static_cast<size_t>(resolutionIndex)];
    engine().service<engine::Screen>().setResolution(static_cast<int>(size.x),
                                                     static_cast<int>(size.y));
}

void SettingsMenu::SetFullScreen(bool isFullscreen) {
    engine().service<engine::Screen>().setFullscreen(isFullscreen);
}

void SettingsMenu::Update() {
    if (!isMainOptions || !input().buttonDown("esc")) return;
    // Escape may be the very key being given to a button.
    if (const KeyBindings* keys = engine().findObjectOfType<KeyBindings>();
        keys && !keys->waitingFor().empty())
        return;
    // The panel's own active state decides the direction, not a remembered flag, so a panel hidden
    // by other means opens on the next press.
    const engine::GameObject* panel = optionsPanel.get();
    showPanel(!(panel && panel->activeSelf()));
}

void SettingsMenu::CloseOptionsMenu() { showPanel(false); }

// Open: the game pauses and looking around freezes; closed: both come back.
void SettingsMenu::showPanel(bool open) {
    if (engine::GameObject* panel = optionsPanel.get()) panel->setActive(open);
    // Closing sets the scale to 1 whatever it was before opening; an earlier slower or faster
    // scale is not remembered.
    engine().setTimeScale(open ? 0.0f : 1.0f);
    AudioManager::request(&AudioManager::gamblingClick, kClickVolume, 0);
    // mouseStuck is static, so it is not tied to this panel's lifetime; a path that leaves the
    // panel without coming through here has to clear it itself, as OpenMenu does.
    FirstPersonController::mouseStuck = open;
    log(open ? "被锁住了" : "鼠标被解锁");
}

void SettingsMenu::OpenMenu() {
    // The freeze belongs to the open panel; a game started later must be able to look around.
    FirstPersonController::mouseStuck = false;
    std::string error;
    if (!engine().loadScene(kMenuScene, &error)) log("cannot load the menu: " + error);
}

}  // namespace game
