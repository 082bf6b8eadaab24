/*
 * Plays keyframed state machines on game objects, once per frame. AnimationSystem steps the active
 * animators in turn; a step moves the state's time on, writes the sampled pose into the target
 * objects, calls the events passed and then takes at most one transition. Other code steers this
 * through bool, float and trigger parameters, which wait in maps until a transition's conditions
 * read them. Each state's targets are looked up ahead of playback and match its tracks by index,
 * so tracks added after Awake need resolving again.
 */
#include "engine/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace engine {

ENGINE_COMPONENT(Animator);

namespace {
// A looping state fires its events once per pass; this bounds the passes one step may cover
// (a huge frame time on a very short state), so a step always ends.
constexpr int kMaxPassesPerStep = 64;

// Gives every Image and Text on `target` the colour `recolour` makes of its current one.
template <class F>
void paint(GameObject& target, F recolour) {
    for (Image* image : target.getComponents<Image>()) image->color = recolour(image->color);
    for (Text* text : target.getComponents<Text>()) text->color = recolour(text->color);
}
}  // namespace

AnimationValue AnimationTrack::sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two checks above leave a time strictly between the first and last key, so this search
    // for the first later key lands on neither end and both neighbours exist. It needs the keys
    // sorted by time.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    // An on/off value holds until the next key; blending would switch the object halfway between
    // the keys.
    if (property == AnimatedProperty::Active) return a.value;
    const float span = b.time - a.time;
    if (!(span > 0)) return b.value;
    // Keys of 10 at 1 s and 20 at 3 s, sampled at 1.5 s: f is 0.25 and the value 12.5.
    const float f = (time - a.time) / span;
    AnimationValue v;
    for (size_t i = 0; i < v.size(); ++i) v[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    return v;
}

int AnimatorMachine::findState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    engine.addFrameSystem([this](float dt) { step(dt); });
}

void AnimationSystem::step(float deltaSeconds) {
    // Handles, not pointers: an event may load a scene and free animators met later.
    std::vector<Ref<Animator>> animators;
    for (Animator* a : engine_.findObjectsOfType<Animator>()) animators.emplace_back(a);
    for (const Ref<Animator>& ref : animators) {
        Animator* a = ref.get();
        // Tested at each animator's own turn, since an event of an earlier one may have disabled
        // or destroyed it by now.
        if (a && a->isActiveAndEnabled() && !a->gameObject().destroyRequested())
            a->step(deltaSeconds);
    }
}

// --- Parameters ---

void Animator::setBool(std::string_view name, bool value) {
    bools_.insert_or_assign(std::string(name), value);
}
bool Animator::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
void Animator::setFloat(std::string_view name, float value) {
    floats_.insert_or_assign(std::string(name), value);
}
float Animator::getFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}
void Animator::setTrigger(std::string_view name) {
    // Stays set until a transition that names it is taken or resetTrigger is called; setting it
    // twice before then counts once.
    triggers_.insert_or_assign(std::string(name), true);
}
void Animator::resetTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it != triggers_.end()) it->second = false;
}
bool Animator::triggerSet(std::string_view name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

// --- Playback ---

const std::string& Animator::currentStateName() const {
    static const std::string kNone;
    if (machine.states.empty()) return kNone;
    // Between enabling and the next step, `state_` may still be the one left behind, so the
    // default state is named instead.
    return machine.states[entered_ ? state_ : machine.defaultState].name;
}

float Animator::normalizedTime() const {
    if (!entered_ || machine.states.empty()) return 0;
    // Not wrapped for looping states: 5 s into a 2 s loop gives 2.5, the passes done plus the part
    // of the current one.
    return static_cast<float>(time_ / machine.states[state_].length);
}

void Animator::Awake() {
    engine().service<AnimationSystem>();
    awake_ = true;
    targets_.assign(machine.states.size(), {});
    for (size_t s = 0; s < machine.states.size(); ++s) resolveTargets(s);
}

void Animator::resolveTargets(size_t s) {
    targets_[s].clear();
    for (const AnimationTrack& track : machine.states[s].tracks) {
        GameObject* target =
            track.path.empty() ? &gameObject() : gameObject().findChild(track.path);
        if (!target)
            engine().log().warning(gameObject().path() + ": Animator: state \"" +
                                   machine.states[s].name + "\" animates \"" + track.path +
                                   "\", which is not a child; that track is skipped");
        // A missing target is stored as null too, which keeps this list index for index with the
        // tracks, as applyPose needs.
        targets_[s].push_back(target);
    }
}

void Animator::playClip(int state, std::vector<AnimationTrack> tracks, float length) {
    if (state < 0 || static_cast<size_t>(state) >= machine.states.size()) return;
    AnimatorState& s = machine.states[state];
    s.clipTracks += tracks.size();
    for (AnimationTrack& t : tracks) s.tracks.push_back(std::move(t));
    if (length > 0) s.length = length;
    if (awake_) resolveTargets(static_cast<size_t>(state));
}

// The next step starts over in the default state; the parameters keep their values.
void Animator::OnEnable() { entered_ = false; }

void Animator::step(float deltaSeconds) {
    if (machine.states.empty()) return;
    if (!entered_) {
        enter(machine.defaultState);
        // Inclusive, so events at time 0 are called on entry. False means a call destroyed this
        // animator, and no member may be touched after that.
        if (!fireEvents(0, 0, true)) return;
    }
    const double from = time_;
    // A negative speed stands still instead of playing backwards, so the time never decreases
    // within a state.
    time_ += std::max(0.0f, deltaSeconds * speed);
    // Posed before the events, so called methods find the objects where this time puts them.
    applyPose();
    if (!fireEvents(from, time_, false)) return;
    if (const AnimatorTransition* t = findTransition()) {
        // Only the triggers of the transition taken are used up; others stay set for later steps.
        for (const AnimatorCondition& c : t->conditions)
            if (c.kind == AnimatorCondition::Kind::Trigger) resetTrigger(c.parameter);
        enter(t->to);
        fireEvents(0, 0, true);
    }
}

void Animator::enter(int state) {
    entered_ = true;
    state_ = state;
    time_ = 0;
    applyPose();
}

void Animator::applyPose() {
    const AnimatorState& s = machine.states[state_];
    // At 5 s, a 2 s state samples at 1 s when looping and at 2 s, its end, when not.
    const float t = static_cast<float>(s.loop ? std::fmod(time_, static_cast<double>(s.length))
                                              : std::min(time_, static_cast<double>(s.length)));
    for (size_t i = 0; i < s.tracks.size(); ++i) {
        GameObject* target = targets_[state_][i].get();
        if (!target) continue;
        const AnimationTrack& track = s.tracks[i];
        const AnimationValue v = track.sample(t);
        const Vec3 xyz{v[0], v[1], v[2]};
        Transform& tr = target->transform();
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
                tr.setLocalPosition(xyz);
                break;
            case AnimatedProperty::LocalEulerAngles:
                tr.setLocalEulerAngles(xyz);
                break;
            case AnimatedProperty::LocalScale:
                tr.setLocalScale(xyz);
                break;
            case AnimatedProperty::Active:
                target->setActive(v[0] >= 0.5f);
                break;
            case AnimatedProperty::Color:
                paint(*target, [&](Color) { return Color{v[0], v[1], v[2], v[3]}; });
                break;
            case AnimatedProperty::Alpha:
                paint(*target, [&](Color c) { return c.withAlpha(v[0]); });
                break;
        }
    }
}

// The window leaves out `from` and includes `to`, so an event exactly where one step ends is not
// called again by the next; `inclusive` adds `from` for entering a state. With a 1 s loop and an
// event at 0.25, a step from 0.9 to 2.3 passes over 0.25 and makes the call for 1.25 and 2.25.
bool Animator::fireEvents(double from, double to, bool inclusive) {
    const AnimatorState& s = machine.states[state_];
    const int passes = s.loop ? kMaxPassesPerStep : 1;
    // Collected first: a called method may change this animator's parameters or state.
    std::vector<const Event*> due;
    for (int pass = std::max(0, static_cast<int>(std::floor(from / s.length))); pass < passes;
         ++pass) {
        const double base = static_cast<double>(pass) * s.length;
        if (base > to) break;
        for (const AnimationEvent& e : s.events) {
            const double at = base + e.time;
            if (at <= to && (at > from || (inclusive && at >= from))) due.push_back(&e.call);
        }
    }
    if (due.empty()) return true;
    const Ref<Animator> self(this);
    for (const Event* e : due) {
        // The events live in `machine`, which a called method could replace: copy each first.
        const Event call = *e;
        call.invoke();
        if (!self) return false;
    }
    return true;
}

const AnimatorTransition* Animator::findTransition() const {
    // Transitions from any state come first, as listed; they never re-enter the current state.
    for (const AnimatorTransition& t : machine.transitions)
        if (t.from == AnimatorTransition::kAnyState && t.to != state_ &&
            std::all_of(t.conditions.begin(), t.conditions.end(),
                        [&](const AnimatorCondition& c) { return holds(c); }))
            return &t;
    // Unlike the loop above, this one lets a transition lead back to its own state, which restarts
    // it.
    for (const AnimatorTransition& t : machine.transitions)
        if (t.from == state_ && std::all_of(t.conditions.begin(), t.conditions.end(),
                                            [&](const AnimatorCondition& c) { return holds(c); }))
            return &t;
    return nullptr;
}

bool Animator::holds(const AnimatorCondition& c) const {
    switch (c.kind) {
        case AnimatorCondition::Kind::Trigger:
            return triggerSet(c.parameter);
        case AnimatorCondition::Kind::BoolEquals:
            return getBool(c.parameter) == c.equals;
        case AnimatorCondition::Kind::FloatGreater:
            return getFloat(c.parameter) > c.threshold;
        case AnimatorCondition::Kind::FloatLess:
            return getFloat(c.parameter) < c.threshold;
        case AnimatorCondition::Kind::ExitTime:
            // The threshold counts lengths, so 2 means two full passes. The small margin lets a
            // time that rounding left just short of it still count.
            return normalizedTime() + 1e-6f >= c.threshold;
    }
    return false;
}

}  // namespace engine
