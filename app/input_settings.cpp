/*
 * Turns the stored player settings into a window's key table. readInputSettings takes a snapshot,
 * applyInputSettings builds a table from it, and InputSettingsLink installs one at construction
 * and again in update when the snapshot differs from applied_. The link also fills the static
 * game::KeyBindings::keyboard, which a second link would overwrite.
 */
#include "input_settings.h"

#if STAVROSKA_HAS_FRONTEND
#include "game/progress/key_bindings.h"
#include "game/progress/progress_keys.h"

namespace app {

namespace progress = game::progress;

InputSettings readInputSettings(const engine::PreferencesStore& store,
                                const engine::InputMapping& defaults) {
    InputSettings settings;
    settings.lookSpeed = progress::mouseSensitivity(store);
    settings.invertY = progress::invertY(store);
    for (const std::string& button : defaults.buttonNames()) {
        const int32_t key = progress::reboundKey(store, button);
        if (key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES)
            settings.reboundKeys.emplace_back(button, key);
    }
    return settings;
}

engine::InputMapping applyInputSettings(engine::InputMapping defaults,
                                        const InputSettings& settings) {
    // Scales the copy passed in, so callers must hand over the untouched defaults: a factor of 0.5
    // on an already halved table would leave 0.25.
    defaults.mouseLook *= settings.lookSpeed;
    defaults.invertLookY = settings.invertY;
    for (const auto& [button, key] : settings.reboundKeys)
        defaults.rebindKey(button, static_cast<SDL_Scancode>(key));
    return defaults;
}

InputSettingsLink::InputSettingsLink(engine::Engine& engine, engine::InputMapping defaults,
                                     std::function<void(engine::InputMapping)> install)
    : engine_(engine), defaults_(std::move(defaults)), install_(std::move(install)) {
    applied_ = readInputSettings(engine.store(), defaults_);
    install_(applyInputSettings(defaults_, applied_));
    game::KeyBindings::keyboard = {
        [](int key) { return std::string(SDL_GetScancodeName(static_cast<SDL_Scancode>(key))); },
        [this](std::string_view button) {
            return static_cast<int>(defaults_.keyFor(std::string(button)));
        }};
}

// One of the callbacks captures this, so both are cleared before the link's members go away.
InputSettingsLink::~InputSettingsLink() { game::KeyBindings::keyboard = {}; }

void InputSettingsLink::update(SDL_Scancode keyPressed) {
    // The key reaches the waiting row before the store is read, so a binding that AssignKey stores
    // is picked up in this same call.
    if (keyPressed != SDL_SCANCODE_UNKNOWN)
        if (game::KeyBindings* keys = engine_.findObjectOfType<game::KeyBindings>();
            keys && !keys->waitingFor().empty())
            keys->AssignKey(keyPressed);
    InputSettings now = readInputSettings(engine_.store(), defaults_);
    if (now == applied_) return;
    applied_ = std::move(now);
    install_(applyInputSettings(defaults_, applied_));
}

}  // namespace app

#endif
