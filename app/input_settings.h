// The player's input settings, read from the preferences store and applied to the window's key
// table: the look speed and inverted look of the options panel and the keys the player rebound
// for on-screen buttons (the keys are in game/progress/progress_keys.h).
//
// The window loop reads the settings every frame and builds a new table only when they
// changed, so a change on the options panel works from the next frame.
#pragma once

#if STAVROSKA_HAS_FRONTEND
#include <SDL.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/frontend/input_mapping.h"
#include "engine/preferences.h"

namespace app {

struct InputSettings {
    float lookSpeed = 1;  // a factor on the mouse's look axes
    bool invertY = false;
    // (button, physical key) for every button of the table that was rebound.
    std::vector<std::pair<std::string, int>> reboundKeys;

    bool operator==(const InputSettings&) const = default;
};

// The settings for the buttons of `defaults`. A stored key that is no physical key SDL knows
// (a tampered store) is left out, so that button keeps its default key.
InputSettings readInputSettings(const engine::PreferencesStore& store,
                                const engine::InputMapping& defaults);

// `defaults` with the settings applied.
engine::InputMapping applyInputSettings(engine::InputMapping defaults,
                                        const InputSettings& settings);

// Keeps a window's key table in step with the player's input settings, and hands the next key
// pressed to the options panel's rebinding row while it waits for one (game::KeyBindings,
// whose key names it provides for as long as it lives).
class InputSettingsLink {
public:
    // `defaults` is the window's own key table; `install` puts a new table in its place.
    InputSettingsLink(engine::Engine& engine, engine::InputMapping defaults,
                      std::function<void(engine::InputMapping)> install);
    ~InputSettingsLink();
    InputSettingsLink(const InputSettingsLink&) = delete;
    InputSettingsLink& operator=(const InputSettingsLink&) = delete;

    // After each frame, with the physical key pressed in it (SDL_SCANCODE_UNKNOWN for none).
    void update(SDL_Scancode keyPressed);

private:
    engine::Engine& engine_;
    const engine::InputMapping defaults_;
    std::function<void(engine::InputMapping)> install_;
    InputSettings applied_;
};

}  // namespace app

#endif
