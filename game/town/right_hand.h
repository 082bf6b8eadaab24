// Pins its object to the view: every frame it is put where the camera maps the screen point
// (1, 1000) (pixels from the bottom left) at a depth of -0.5 units along the view, so it stays
// at the same place relative to the camera however the player turns.
#pragma once

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/type_registry.h"

namespace engine {
class Camera;
}

namespace game {

class RightHand : public engine::Behaviour {
public:
    static constexpr engine::Vec2 kScreenPoint{1, 1000};  // pixels, origin bottom left
    static constexpr float kDepth = -0.5f;                // units along the view

    engine::Ref<engine::Camera> cam;

    static void describe(engine::TypeBuilder<RightHand>& t);

protected:
    void Update() override;
};

}  // namespace game
