/*
 * Reads the screen size, requests a fixed render resolution, then gives the camera the original
 * proportions.
 */
#include "game/progress/camera_quality.h"

#include "engine/engine.h"
#include "engine/screen.h"

namespace game {

void CameraQuality::describe(engine::TypeBuilder<CameraQuality>& t) {
    t.field("cameras", &CameraQuality::cameras);
}
ENGINE_COMPONENT(CameraQuality);

void CameraQuality::Start() {
    engine::Screen& screen = engine().service<engine::Screen>();
    // The size before the request: the proportions the picture must keep.
    const float width = static_cast<float>(screen.width());
    const float height = static_cast<float>(screen.height());
    screen.setRenderResolution(kRenderWidth, kRenderHeight);
    // A 1920 x 1080 screen gives about 1.78, not the 1.6 of 800 x 500. Zero height leaves the
    // aspect unchanged, avoiding a division by zero.
    if (engine::Camera* camera = cameras.get(); camera && height > 0)
        camera->aspect = width / height;
}

}  // namespace game
