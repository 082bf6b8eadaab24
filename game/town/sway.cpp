/*
 * Shifts the object's local position against the look axes, easing towards a clamped offset from
 * the rest position that Start records.
 */
#include "game/town/sway.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/time.h"

namespace game {

void Sway::describe(engine::TypeBuilder<Sway>& t) {
    t.field("amount", &Sway::amount);
    t.field("maxAmount", &Sway::maxAmount);
    t.field("smooth", &Sway::smooth);
}
ENGINE_COMPONENT(Sway);

void Sway::Start() {
    restPosition_ = transform().localPosition();
    restEulerAngles_ = transform().localEulerAngles();
}

void Sway::Update() {
    const float x = std::clamp(-input().axis("MX") * amount, -maxAmount, maxAmount);
    const float y = std::clamp(-input().axis("MY") * amount, -maxAmount, maxAmount);
    const engine::Vec3 target = restPosition_ + engine::Vec3{x, y, 0};
    // Capped at 1 so a long frame stops at the target: 0.5 s at smooth 3 gives 1.5, which would
    // overshoot.
    const float factor = std::min(time().deltaTime * smooth, 1.0f);
    const engine::Vec3 now = transform().localPosition();
    transform().setLocalPosition(now + (target - now) * factor);
}

}  // namespace game
