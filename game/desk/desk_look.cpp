#include "game/desk/desk_look.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/render.h"
#include "game/desk/player_desk_controller.h"
#include "game/town/first_person_controller.h"

namespace game {

void DeskLook::describe(engine::TypeBuilder<DeskLook>& t) {
    t.field("XSensitivity", &DeskLook::XSensitivity);
    t.field("YSensitivity", &DeskLook::YSensitivity);
    t.field("yawRange", &DeskLook::yawRange);
    t.field("minimumPitch", &DeskLook::minimumPitch);
    t.field("maximumPitch", &DeskLook::maximumPitch);
    t.field("deskController", &DeskLook::deskController);
    t.field("yaw", &DeskLook::yaw);
    t.field("pitch", &DeskLook::pitch);
}
ENGINE_COMPONENT(DeskLook);

void DeskLook::Awake() {
    seated_ = transform().localRotation();
    written_ = seated_;
}

void DeskLook::Update() {
    if (FirstPersonController::mouseStuck) return;
    const PlayerDeskController* desk = deskController.get();
    if (desk && desk->supervisionMode) return;
    const engine::Camera* view = getComponent<engine::Camera>();
    if (view && !view->enabled()) return;  // the computer close-up has the view

    // The look stick is a rate, turning by the frame's time; a captured mouse gives the turn
    // itself (Input::lookDelta), the same at any frame rate.
    const float dt = time().deltaTime;
    const engine::Vec2 mouse = input().lookDelta();
    const float turnX = input().axis("MX") * dt + mouse.x,
                turnY = input().axis("MY") * dt + mouse.y;
    if (turnX == 0 && turnY == 0) return;
    // Something else turned the view (a scripted aim, a cut to a new pose): the cone is taken
    // around where the view now looks rather than snapping back.
    if (engine::Quat::angle(transform().localRotation(), written_) > 0.01f) {
        seated_ = transform().localRotation();
        yaw = pitch = 0;
    }
    yaw = std::clamp(yaw + turnX * XSensitivity * 2, -yawRange, yawRange);
    pitch = std::clamp(pitch - turnY * YSensitivity * 2, minimumPitch, maximumPitch);
    // Yaw about the vertical, pitch about the view's own horizontal axis.
    written_ = engine::Quat::euler(0, yaw, 0) * seated_ * engine::Quat::euler(pitch, 0, 0);
    transform().setLocalRotation(written_);
}

}  // namespace game
