/*
 * Computes the camera's bob, landing dip and field of view from time steps, and reads their tuning
 * from JSON.
 */
#include "game/town/view_effects.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vec3;

void HeadBob::setup(Vec3 restPosition, float interval) {
    rest_ = restPosition;
    // Keeps the division in doHeadBob away from zero.
    interval_ = interval > 0 ? interval : 1;
    phase_ = 0;
}

Vec3 HeadBob::doHeadBob(float cycleSpeed, float dt) {
    // Sway and bounce both complete whole cycles at phase 2, so wrapping there causes no jump.
    phase_ = std::fmod(phase_ + cycleSpeed * dt / interval_, 2.0f);
    // One sway to each side per two footsteps; the head is lowest at each footfall.
    const float sway = std::sin(phase_ * engine::kPi);
    const float bounce = -std::cos(phase_ * 2 * engine::kPi);
    return {rest_.x + sway * horizontalBobRange, rest_.y + bounce * verticalBobRange, rest_.z};
}

float JumpBob::offset(float now) const {
    const float t = now - startedAt_;
    if (t < 0 || bobDuration <= 0 || t >= 2 * bobDuration) return 0;
    // Rises to 1, then falls: with 0.15 s each way, both 0.075 s and 0.225 s give half the dip.
    const float down = t < bobDuration ? t / bobDuration : 2 - t / bobDuration;
    return down * bobAmount;
}

void FovKick::setup(float originalFov) {
    original_ = current_ = originalFov;
    widening_ = false;
}

float FovKick::update(float dt) {
    const float target = widening_ ? original_ + fovIncrease : original_;
    const float time = widening_ ? timeToIncrease : timeToDecrease;
    // A constant rate: 3 degrees over 1 s moves 1.5 in 0.5 s. A time of 0 jumps straight to the
    // target.
    const float step = time > 0 ? std::fabs(fovIncrease) * dt / time : std::fabs(target - current_);
    if (std::fabs(target - current_) <= step)
        current_ = target;
    else
        current_ += target > current_ ? step : -step;
    return current_;
}

namespace detail {

// Returns an empty string on success, otherwise the error. Values are written as they are read, so
// members before a bad one have already changed.
std::string decodeFloatMembers(const engine::Json& j, std::initializer_list<FloatMember> members) {
    if (!j.is_object()) return "expected an object, got " + engine::detail::describeJson(j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto member = std::find_if(members.begin(), members.end(),
                                   [&](const FloatMember& m) { return it.key() == m.name; });
        if (member == members.end()) return "unknown member \"" + it.key() + "\"";
        if (!it->is_number() || !std::isfinite(it->get<double>()))
            return "\"" + it.key() + "\" must be a finite number";
        *member->value = it->get<float>();
    }
    return {};
}

}  // namespace detail
}  // namespace game
