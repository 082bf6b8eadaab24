/*
 * Switches a component on and off and forwards its other requests to the engine, which is reached
 * through the owning object. Timed calls and routines are started in the scheduler under this
 * component, which lets the engine end them all when the component is destroyed.
 */
#include "engine/behaviour.h"

#include "core/scheduler.h"
#include "engine/engine.h"
#include "engine/object.h"

namespace engine {

// The engine's part of a component stays within its first cache line (behaviour.h).
static_assert(sizeof(Behaviour) == 64, "the engine's part of a component outgrew its line");

Behaviour::~Behaviour() { detail::SlotTable<Behaviour>::instance().remove(id_); }

Engine& Behaviour::engine() const { return object_->engine(); }

void Behaviour::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Must follow the change of enabled_, which it reads, and come before the return below, since
    // the lists have to be right even when no hook is due.
    engine().refreshWalkLists(this);
    // A hidden or not yet awake component only keeps the flag; the engine calls OnEnable when it
    // wakes it.
    if (!object_->activeInHierarchy() || !awoken_ || destroyRequested_) return;
    if (enabled && !onEnableCalled_) {
        // Set before the hook, so that an OnEnable which disables its own component still gets the
        // matching OnDisable.
        onEnableCalled_ = true;
        OnEnable();
    } else if (!enabled && onEnableCalled_) {
        onEnableCalled_ = false;
        OnDisable();
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !destroyRequested_ && object_->activeInHierarchy();
}

void Behaviour::invoke(std::string_view method, float delaySeconds) {
    // The repeat time of 0 marks a single call.
    engine().scheduler().invoke(*this, method, delaySeconds, 0);
}
void Behaviour::invokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    engine().scheduler().invoke(*this, method, delaySeconds, repeatSeconds);
}
void Behaviour::cancelInvoke(std::string_view method) {
    engine().scheduler().cancelInvoke(*this, method);
}
void Behaviour::cancelInvoke() { engine().scheduler().cancelAllInvokes(*this); }
bool Behaviour::isInvoking(std::string_view method) const {
    return engine().scheduler().isInvoking(*this, method);
}

RoutineId Behaviour::startRoutine(Routine routine) {
    return engine().scheduler().start(*this, std::move(routine));
}
void Behaviour::stopRoutine(RoutineId id) { engine().scheduler().stop(id); }
void Behaviour::stopAllRoutines() { engine().scheduler().stopAll(*this); }

Input& Behaviour::input() const { return engine().input(); }
Random& Behaviour::random() const { return engine().random(); }
PreferencesStore& Behaviour::store() const { return engine().store(); }
void Behaviour::log(std::string_view line) const { engine().log().info(line); }

}  // namespace engine
