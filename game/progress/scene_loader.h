// The menu's loader of the game scene: a blinking loading label while "Main" loads.
//
// GoGame (called once by the menu's start of a game) writes the loading label, waits 1 s of
// game time and then loads "Main" asynchronously, replacing the menu. While loading, the label
// blinks: its opacity runs up from 0 to 1 and back down every 2 s. A second GoGame is ignored.
// A load that fails is logged by the engine with the file and the place, and leaves the label
// blinking over the menu.
#pragma once

#include <memory>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/type_registry.h"
#include "engine/ui.h"

namespace game {

class SceneLoader : public engine::Behaviour {
public:
    bool loadScene = false;  // loading has begun
    int scene = 0;           // a scene setting the loader does not read
    engine::Ref<engine::Text> loadingText;
    // Asks for the channel's banner ad; called at start unless the player bought "noads".
    engine::Event showBanner;

    // The scene it loads.
    static constexpr const char* kGameScene = "Main";
    static constexpr float kDelaySeconds = 1;

    static void describe(engine::TypeBuilder<SceneLoader>& t);

    void GoGame();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine loading();
    std::shared_ptr<const engine::SceneLoad> load_;
};

}  // namespace game
