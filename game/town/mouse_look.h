// Looking around on foot: dragging turns the walking player's body about the vertical axis and
// tilts the camera up and down, within MinimumX..MaximumX degrees.
//
// Lives on the camera object under the player. It has no steps of its own: the player's
// FirstPersonController calls Init once and LookRotation every frame, so looking happens at a
// fixed place in the player's frame. Looking is frozen while FirstPersonController::mouseStuck
// is set, and, the same way, by a sensitivity slider at 0.
#pragma once

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/type_registry.h"
#include "engine/ui.h"

namespace game {

class MouseLook : public engine::Behaviour {
public:
    // Axis "MX" (or "MY") held at 1 turns 2 x sensitivity degrees per second; a mouse look
    // delta of 1 (Input::lookDelta) turns 2 x sensitivity degrees.
    float XSensitivity = 2;
    float YSensitivity = 2;
    bool clampVerticalRotation = true;
    float MinimumX = -90;  // degrees, looking up
    float MaximumX = 90;   // degrees, looking down
    bool smooth = false;
    float smoothTime = 5;  // with `smooth`, the fraction of the way covered per second
    // The options' look-sensitivity slider; its value multiplies both sensitivities. Without
    // one the factor is 1.
    engine::Ref<engine::Slider> sensivitySlider;

    // Run state: where body and camera are turning to, and this frame's turn in degrees.
    engine::Quat m_CharacterTargetRot;
    engine::Quat m_CameraTargetRot;
    float yRot = 0;
    float xRot = 0;

    static void describe(engine::TypeBuilder<MouseLook>& t);

    void Init(const engine::Transform& character, const engine::Transform& camera);
    void LookRotation(engine::Transform& character, engine::Transform& camera);

private:
    engine::Quat clampRotationAroundXAxis(engine::Quat q) const;
};

}  // namespace game
