#include "input_settings.h"

#if STAVROSKA_HAS_FRONTEND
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
    defaults.mouseLook *= settings.lookSpeed;
    defaults.invertLookY = settings.invertY;
    for (const auto& [button, key] : settings.reboundKeys)
        defaults.rebindKey(button, static_cast<SDL_Scancode>(key));
    return defaults;
}

}  // namespace app

#endif
