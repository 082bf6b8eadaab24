// The game scene's fixed render resolution: the 3D view is drawn at 800 x 500 pixels whatever
// the screen, with the camera's aspect set to the screen's, so the world keeps the screen's
// proportions while it costs the same everywhere.
//
// When its scene starts it reads the screen's size, asks the screen (engine/screen.h) for the
// render resolution and gives `cameras` the screen's width / height as its aspect. Full screen
// is left as the player has it: on the desktop the window's state is the player's choice (F11,
// the options panel, --fullscreen), and the front end fits the 3D view to the window itself.
//
// One component per camera; the camera belongs to the scene, a missing one is skipped.
#pragma once

#include "engine/behaviour.h"
#include "engine/render.h"
#include "engine/type_registry.h"

namespace game {

class CameraQuality : public engine::Behaviour {
public:
    // The 3D view's resolution, pixels.
    static constexpr int kRenderWidth = 800, kRenderHeight = 500;

    engine::Ref<engine::Camera> cameras;  // the camera this sets up

    static void describe(engine::TypeBuilder<CameraQuality>& t);

protected:
    void Start() override;
};

}  // namespace game
