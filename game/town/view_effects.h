// The walking player's camera effects: the head bob while walking, the dip on landing and the
// field-of-view kick when running starts or stops. Plain values owned by FirstPersonController;
// their tuning is written in scene files as small objects, e.g.
//   "m_HeadBob": {"horizontalBobRange": 0.03, "verticalBobRange": 0.04}
#pragma once

#include <initializer_list>
#include <string>

#include "engine/type_registry.h"

namespace game {

// A sideways sway and an up-down bounce at twice its rate, one sway per two footsteps.
struct HeadBob {
    float horizontalBobRange = 0.03f;  // units
    float verticalBobRange = 0.04f;    // units

    // `restPosition` is the camera's local position at rest; `interval` the step-cycle length
    // of one footstep (the controller's m_StepInterval).
    void setup(engine::Vec3 restPosition, float interval);
    // Advances by `cycleSpeed` (step-cycle units per second) over `dt` seconds and returns the
    // camera's local position.
    engine::Vec3 doHeadBob(float cycleSpeed, float dt);

private:
    engine::Vec3 rest_;
    float interval_ = 1;
    float phase_ = 0;  // in footsteps
};

// A dip of the camera after landing: down by bobAmount over bobDuration, and back up as fast.
struct JumpBob {
    float bobDuration = 0.15f;  // seconds each way
    float bobAmount = 0.1f;     // units

    void start(float now) { startedAt_ = now; }
    // How far down the camera is at `now` (scaled seconds), 0 outside a dip.
    float offset(float now) const;

private:
    float startedAt_ = -1e9f;
};

// Widens the view while running: towards original + fovIncrease, and back when walking again.
struct FovKick {
    float fovIncrease = 3;     // degrees
    float timeToIncrease = 1;  // seconds for the whole widening
    float timeToDecrease = 1;  // seconds for the whole narrowing

    void setup(float originalFov);
    void kickUp() { widening_ = true; }
    void kickDown() { widening_ = false; }
    // Advances `dt` seconds and returns the field of view in degrees.
    float update(float dt);

private:
    float original_ = 60;
    float current_ = 60;
    bool widening_ = false;
};

namespace detail {
struct FloatMember {
    const char* name;
    float* value;
};
// Reads the named numbers of a JSON object; members left out keep their value.
std::string decodeFloatMembers(const engine::Json& j, std::initializer_list<FloatMember> members);
}  // namespace detail

}  // namespace game

template <>
struct engine::FieldCodec<game::HeadBob> {
    static std::string kind() { return "head bob"; }
    static Json encode(const game::HeadBob& b) {
        return {{"horizontalBobRange", b.horizontalBobRange},
                {"verticalBobRange", b.verticalBobRange}};
    }
    static std::string decode(const Json& j, game::HeadBob& out, const ResolveContext&) {
        return game::detail::decodeFloatMembers(j, {{"horizontalBobRange", &out.horizontalBobRange},
                                                    {"verticalBobRange", &out.verticalBobRange}});
    }
};

template <>
struct engine::FieldCodec<game::JumpBob> {
    static std::string kind() { return "landing bob"; }
    static Json encode(const game::JumpBob& b) {
        return {{"bobDuration", b.bobDuration}, {"bobAmount", b.bobAmount}};
    }
    static std::string decode(const Json& j, game::JumpBob& out, const ResolveContext&) {
        return game::detail::decodeFloatMembers(
            j, {{"bobDuration", &out.bobDuration}, {"bobAmount", &out.bobAmount}});
    }
};

template <>
struct engine::FieldCodec<game::FovKick> {
    static std::string kind() { return "field-of-view kick"; }
    static Json encode(const game::FovKick& k) {
        return {{"fovIncrease", k.fovIncrease},
                {"timeToIncrease", k.timeToIncrease},
                {"timeToDecrease", k.timeToDecrease}};
    }
    static std::string decode(const Json& j, game::FovKick& out, const ResolveContext&) {
        return game::detail::decodeFloatMembers(j, {{"fovIncrease", &out.fovIncrease},
                                                    {"timeToIncrease", &out.timeToIncrease},
                                                    {"timeToDecrease", &out.timeToDecrease}});
    }
};
