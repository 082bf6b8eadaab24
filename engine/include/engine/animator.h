// Animation state machines: named parameters drive transitions between states whose keyframe
// tracks move the object (or its children) and whose events call the game's bound methods.
//
// A scene file describes the machine in the Animator's "machine" field:
//
//   "machine": {
//     "default": "Closed",
//     "states": [
//       {"name": "Closed", "length": 1, "loop": true},
//       {"name": "Opening", "length": 0.5,
//        "tracks": [{"path": "Door", "property": "localEulerAngles",
//                    "keys": [[0, [0, 0, 0]], [0.5, [0, 90, 0]]]}],
//        "events": [{"time": 0.5, "call": [{"target": ".", "component": "Locker",
//                                           "method": "Opened"}]}]}
//     ],
//     "transitions": [
//       {"from": "Closed", "to": "Opening", "trigger": "open"},
//       {"from": "any", "to": "Closed", "bool": "open", "equals": false},
//       {"from": "Opening", "to": "Closed", "exitTime": 1}
//     ]
//   }
//
// A state may name a model's animation instead of, or beside, its own tracks: "clip": "Walk"
// (see engine/model.h); such a state takes the clip's length and gives no "length" of its own.
// Tracks: "path" is relative to the animator's object ("" or absent: the object itself);
// "property" is localPosition, localEulerAngles, localScale (values [x, y, z], interpolated
// linearly), active (values true/false, switched at each key), color (values "#RRGGBB",
// "#RRGGBBAA", a colour name or [r, g, b, a], interpolated channel by channel) or alpha (values
// from 0 to 1, interpolated). A color or alpha track sets the colour, or only its alpha, of every
// Image and Text on the target object, so one track fades a panel with its label. Times are
// seconds within the state. A transition holds when all of its conditions hold: "trigger" (a
// trigger is set; it is used up by the transition), "bool" with "equals", "float" with "greater" or
// "less", and "exitTime" (the state's normalised time, 1 = one whole pass, has reached the value).
// A machine that names a missing state, has keys out of order or lacks a needed field is refused
// when the scene loads, with a message naming the place.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale, Active, Color, Alpha };

// A key's value by property: x, y, z for the vectors; r, g, b, a for Color; the alpha alone in
// [0] for Alpha; for Active, [0] is 1 (shown) or 0 (hidden). Unused channels are 0.
using AnimationValue = std::array<float, 4>;

struct AnimationKey {
    float time = 0;  // seconds from the start of the state
    AnimationValue value{};
};

struct AnimationTrack {
    std::string path;  // child path relative to the animator's object; empty: the object
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;  // ascending times, at least one

    // The value at `time` seconds: linear between keys (a step for Active), held beyond them.
    AnimationValue sample(float time) const;
};

struct AnimationEvent {
    float time = 0;  // seconds from the start of the state, within [0, length]
    Event call;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds, > 0
    bool loop = false;
    // The name of a model's animation this state plays ("clip": "Walk"): the ModelRenderer on
    // the same object adds its tracks and sets the length to the clip's. Empty: none.
    std::string clip;
    size_t clipTracks = 0;  // how many of `tracks`, at the end, came from the clip
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
};

struct AnimatorCondition {
    enum class Kind { Trigger, BoolEquals, FloatGreater, FloatLess, ExitTime };
    Kind kind = Kind::Trigger;
    std::string parameter;  // empty for ExitTime
    float threshold = 0;    // FloatGreater/FloatLess: the value; ExitTime: normalised time
    bool equals = true;     // BoolEquals
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // index into the states, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions;  // all must hold; at least one
};

struct AnimatorMachine {
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int findState(std::string_view name) const;  // -1 when absent
};

// Steps every active, enabled Animator once per frame, after LateUpdate, in scaled time.
// Made by the first Animator that wakes; reach it as engine.service<AnimationSystem>().
class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine);
    void step(float deltaSeconds);

private:
    Engine& engine_;
};

class Animator : public Behaviour {
public:
    AnimatorMachine machine;
    float speed = 1;  // multiplies scaled time; 0 holds the pose, negative counts as 0

    // --- Parameters (unknown names read as false / 0) ---
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    // A trigger stays set until a transition uses it up or it is reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool triggerSet(std::string_view name) const;
    void SetTrigger(std::string name) { setTrigger(name); }
    void ResetTrigger(std::string name) { resetTrigger(name); }

    // --- Playback ---
    // The state the machine is in; before the first step, the default state.
    const std::string& currentStateName() const;
    bool isInState(std::string_view name) const { return currentStateName() == name; }
    // Time in the current state over its length: 0 on entry, 1 after one pass; it keeps
    // growing in a looping state and past the end of a state that does not loop.
    float normalizedTime() const;

    // Advances the machine by `deltaSeconds` of scaled time (the AnimationSystem calls this).
    void step(float deltaSeconds);

    // Adds a clip's tracks to state `state` (an index into machine.states) and makes the state
    // last `length` seconds when that is more than 0. Safe before and after Awake.
    void playClip(int state, std::vector<AnimationTrack> tracks, float length);

    static void describe(TypeBuilder<Animator>& t) {
        t.field("machine", &Animator::machine);
        t.field("speed", &Animator::speed);
        t.method("SetTrigger", &Animator::SetTrigger);
        t.method("ResetTrigger", &Animator::ResetTrigger);
    }

protected:
    void Awake() override;
    // Showing the object (or enabling the animator) again starts over in the default state;
    // the parameters keep their values.
    void OnEnable() override;

private:
    void resolveTargets(size_t state);
    void enter(int state);
    void applyPose();
    // Calls the events of the current state whose time lies in (from, to], or [from, to] when
    // `inclusive` (the moment of entry). Returns false when an event destroyed the animator.
    bool fireEvents(double from, double to, bool inclusive);
    const AnimatorTransition* findTransition() const;
    bool holds(const AnimatorCondition& c) const;

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using Params = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;
    Params<bool> bools_;
    Params<float> floats_;
    Params<bool> triggers_;

    bool entered_ = false;  // the default state has been entered since the last OnEnable
    int state_ = 0;
    double time_ = 0;  // seconds in the current state, never wrapped
    // Objects moved by each state's tracks, resolved from their paths at Awake.
    std::vector<std::vector<ObjectRef>> targets_;
    bool awake_ = false;
};

template <>
struct FieldCodec<AnimatorMachine> {
    static std::string kind() { return "state machine"; }
    static Json encode(const AnimatorMachine& machine);
    static std::string decode(const Json& j, AnimatorMachine& out, const ResolveContext& ctx);
};

}  // namespace engine
