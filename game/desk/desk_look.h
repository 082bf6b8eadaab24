// Turning the view at the desk: the officer looks about the booth (desk top, window, monitor)
// by dragging, the way the walking player looks around, within a cone around the seated pose.
//
// Lives on the desk camera object next to PlayerDeskController, whose desk ray follows the
// camera's forward. Turning stops while the supervision mode frees the pointer for the
// documents' field buttons, while the computer close-up has the view, and while the walking
// player's class-wide `mouseStuck` freezes looking.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class PlayerDeskController;

class DeskLook : public engine::Behaviour {
public:
    // Axis "MX" (or "MY") held at 1 turns 2 x sensitivity degrees per second, a mouse look
    // delta of 1 turns 2 x sensitivity degrees, as MouseLook.
    float XSensitivity = 2;
    float YSensitivity = 2;
    float yawRange = 70;       // degrees either side of the seated pose
    float minimumPitch = -30;  // degrees, looking up
    float maximumPitch = 55;   // degrees, looking down
    engine::Ref<PlayerDeskController> deskController;

    // Run state: the turn away from the seated pose, degrees.
    float yaw = 0;
    float pitch = 0;

    static void describe(engine::TypeBuilder<DeskLook>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Quat seated_;   // the pose the cone is centred on
    engine::Quat written_;  // the rotation this component set last
};

}  // namespace game
