// The base of every component, engine-side and game-side.
//
// Lifecycle, in the order the engine calls it (docs/architecture.md has the whole frame):
//   Awake      once, when the object is first active: right after its scene is loaded (all
//              objects of the scene exist and their fields are set), or when it is created
//              from a template, or when a hidden object is first shown.
//   OnEnable   after Awake, and every time the component or its object is shown again.
//   Start      once, at the beginning of the first frame in which the component is active and
//              enabled; a component created during a frame starts in the next frame.
//   FixedUpdate  every fixed physics step (0.02 s of scaled time; none while time is paused).
//   Update     every frame, after the physics steps.
//   LateUpdate every frame, after Update, timed steps and routines.
//   OnDisable  when the component or its object is hidden, and before destruction.
//   OnDestroy  once, at the end of the frame in which destruction was requested.
// A component receives steps only while it is enabled and its object is active in the
// hierarchy.
//
// Components never own one another: they refer to each other through Ref<T>/ObjectRef.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/time.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class TypeInfo;
class Input;
class Random;
class PreferencesStore;
class Collider;

// Components start on a cache line of their own, and the engine's part of one is 48 bytes: a
// frame's walk reads the first line of every component it calls, and a small component's own
// fields then lie on that same line instead of the next.
class alignas(64) Behaviour {
public:
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour();

    GameObject& gameObject() const { return *object_; }
    // Inline (object_inl.h): components reach their transform and the clocks every frame.
    inline Transform& transform() const;
    Engine& engine() const;
    const TypeInfo& type() const { return *type_; }
    detail::ComponentId id() const { return id_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // --- Timed steps: call a bound method by name after a delay of scaled seconds ---
    // A second request for the same name adds a second pending call. The method must be
    // declared bindable in the component's type declaration; an unknown name is logged.
    void invoke(std::string_view method, float delaySeconds);
    // Calls `method` after `delaySeconds`, then every `repeatSeconds`.
    void invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void cancelInvoke(std::string_view method);
    void cancelInvoke();
    bool isInvoking(std::string_view method) const;

    // --- Routines (see routine.h) ---
    // Starts the routine now, up to its first wait. Ignored (and logged) on an inactive object.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // --- Shortcuts to the engine's services ---
    const Time& time() const { return *time_; }
    Input& input() const;
    Random& random() const;
    PreferencesStore& store() const;
    void log(std::string_view line) const;

    template <class T>
    T* getComponent() const;

protected:
    friend class Engine;
    friend class GameObject;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Called on the components of both objects when one of them is a trigger and the other
    // enters or leaves it. `other` is the collider of the other object.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }

private:
    GameObject* object_ = nullptr;
    const Time* time_ = nullptr;  // the engine's clocks, which live as long as the engine
    const TypeInfo* type_ = nullptr;
    detail::ComponentId id_;
    // Creation order (the order of every walk; 48 bits outlast any run) and the lifecycle
    // state, packed into one word.
    uint64_t sequence_ : 48 = 0;
    unsigned listed_ : 4 = 0;  // the engine's walk lists this component is in (detail::HookBit)
    bool enabled_ : 1 = true;
    bool awoken_ : 1 = false;
    bool started_ : 1 = false;
    bool onEnableCalled_ : 1 = false;  // OnEnable delivered and OnDisable not yet
    bool destroyRequested_ : 1 = false;
};

namespace detail {
// The engine keeps one list per frame hook of the components that receive it, plus the queue
// of components waiting to start; a component only joins the lists of the hooks its type
// overrides, so a frame never calls the thousands of empty FixedUpdate and LateUpdate bodies.
enum HookBit : unsigned {
    kHookStart = 1,
    kHookFixedUpdate = 2,
    kHookUpdate = 4,
    kHookLateUpdate = 8,
    kFrameHooks = kHookFixedUpdate | kHookUpdate | kHookLateUpdate,
};

// Reads, at compile time, which frame hooks T overrides. Deriving from T gives access to its
// protected overrides; a hook T hides behind `private` (or a final T) counts as overridden,
// which costs a call but never loses one.
template <class T>
struct HookProbe : T {
    // `hook` names T's own override when it has one, else the empty body of Behaviour.
    template <class Hook>
    static constexpr unsigned bitIfOverridden(Hook, unsigned bit) {
        return std::is_same_v<Hook, void (Behaviour::*)()> ? 0 : bit;
    }
    static constexpr unsigned mask() {
        unsigned m = 0;
        if constexpr (requires { &HookProbe::FixedUpdate; })
            m |= bitIfOverridden(&HookProbe::FixedUpdate, kHookFixedUpdate);
        else
            m |= kHookFixedUpdate;
        if constexpr (requires { &HookProbe::Update; })
            m |= bitIfOverridden(&HookProbe::Update, kHookUpdate);
        else
            m |= kHookUpdate;
        if constexpr (requires { &HookProbe::LateUpdate; })
            m |= bitIfOverridden(&HookProbe::LateUpdate, kHookLateUpdate);
        else
            m |= kHookLateUpdate;
        return m;
    }
};

template <class T>
constexpr unsigned frameHooksOf() {
    if constexpr (std::is_final_v<T>)
        return kFrameHooks;
    else
        return HookProbe<T>::mask();
}
}  // namespace detail

template <class T>
Ref<T>::Ref(const T* component) : id_(component ? component->id() : detail::ComponentId{}) {}

}  // namespace engine
