/*
 * Keeps a target rotation for the body and one for the camera, adds each frame's turn to them and
 * writes them to the two transforms, at once or eased. Init must come before the first
 * LookRotation, since the turns build on the rotations it stores.
 */
#include "game/town/mouse_look.h"

#include <cmath>

#include "engine/input.h"
#include "engine/time.h"
#include "game/town/first_person_controller.h"

namespace game {

using engine::Quat;

void MouseLook::describe(engine::TypeBuilder<MouseLook>& t) {
    t.field("XSensitivity", &MouseLook::XSensitivity);
    t.field("YSensitivity", &MouseLook::YSensitivity);
    t.field("clampVerticalRotation", &MouseLook::clampVerticalRotation);
    t.field("MinimumX", &MouseLook::MinimumX);
    t.field("MaximumX", &MouseLook::MaximumX);
    t.field("smooth", &MouseLook::smooth);
    t.field("smoothTime", &MouseLook::smoothTime);
    t.field("sensivitySlider", &MouseLook::sensivitySlider);
}
ENGINE_COMPONENT(MouseLook);

void MouseLook::Init(const engine::Transform& character, const engine::Transform& camera) {
    m_CharacterTargetRot = character.localRotation();
    m_CameraTargetRot = camera.localRotation();
}

void MouseLook::LookRotation(engine::Transform& character, engine::Transform& camera) {
    if (FirstPersonController::mouseStuck) {
        // Zero turns rather than an early return, so easing still finishes and both transforms
        // keep being set.
        yRot = 0;
        xRot = 0;
    } else {
        // The look stick is a rate, so it turns by the frame's time; a captured mouse gives the
        // turn itself (Input::lookDelta), the same at any frame rate.
        const float dt = time().deltaTime;
        const float slider = sensivitySlider ? sensivitySlider->value() : 1.0f;
        const engine::Vec2 mouse = input().lookDelta();
        yRot = (input().axis("MX") * dt + mouse.x) * XSensitivity * 2 * slider;
        xRot = (input().axis("MY") * dt + mouse.y) * YSensitivity * 2 * slider;
    }
    m_CharacterTargetRot = m_CharacterTargetRot * Quat::euler(0, yRot, 0);
    m_CameraTargetRot = m_CameraTargetRot * Quat::euler(-xRot, 0, 0);
    // Limiting the target rather than the camera means a drag beyond the limit is not stored up,
    // and turning back answers at once.
    if (clampVerticalRotation) m_CameraTargetRot = clampRotationAroundXAxis(m_CameraTargetRot);

    if (smooth) {
        const float t = engine::clamp01(smoothTime * time().deltaTime);
        character.setLocalRotation(Quat::slerp(character.localRotation(), m_CharacterTargetRot, t));
        camera.setLocalRotation(Quat::slerp(camera.localRotation(), m_CameraTargetRot, t));
    } else {
        character.setLocalRotation(m_CharacterTargetRot);
        camera.setLocalRotation(m_CameraTargetRot);
    }
}

// The camera's rotation holds only pitch; limit its angle and rebuild it.
Quat MouseLook::clampRotationAroundXAxis(Quat q) const {
    // Near a half turn w is close to 0 and the division below would blow up, so q is passed
    // through unlimited.
    if (std::fabs(q.w) < 1e-6f) return q;
    q = {q.x / q.w, q.y / q.w, q.z / q.w, 1};
    // After the division x is the tangent of half the pitch. With a limit of 90, a pitch of 100
    // has x = 1.19 and comes back with x = tan 45 = 1.
    float pitch = 2 * std::atan(q.x) * engine::kRadToDeg;
    pitch = engine::clamp(pitch, MinimumX, MaximumX);
    q.x = std::tan(0.5f * pitch * engine::kDegToRad);
    return q.normalized();
}

}  // namespace game
