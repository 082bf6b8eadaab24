#include "core/scheduler.h"

#include <algorithm>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/type_registry.h"

namespace engine {

namespace {
// Frame times are sums of floats; a wait that lands within this of its end counts as over, so
// that 120 frames of 1/60 s complete a 2 s wait instead of a 121st.
constexpr double kTimeSlack = 1e-5;
}  // namespace

Scheduler::~Scheduler() {
    for (Running& r : routines_)
        if (r.handle) r.handle.destroy();
}

void Scheduler::invoke(Behaviour& owner, std::string_view method, float delay, float repeat) {
    const MethodInfo* m = owner.type().method(method);
    if (!m || !m->argumentKind.empty()) {
        engine_.log().error("invoke: " + owner.type().name +
                            " has no bindable method without arguments named '" +
                            std::string(method) + "'");
        return;
    }
    invokes_.push_back({owner.id(), std::string(method),
                        engine_.scaledClock() + std::max(0.0f, delay), std::max(0.0f, repeat),
                        engine_.time().frameCount, nextSequence_++});
}

void Scheduler::cancelInvoke(const Behaviour& owner, std::string_view method) {
    std::erase_if(invokes_, [&](const PendingInvoke& p) {
        return p.owner == owner.id() && p.method == method;
    });
}

void Scheduler::cancelAllInvokes(const Behaviour& owner) {
    std::erase_if(invokes_, [&](const PendingInvoke& p) { return p.owner == owner.id(); });
}

bool Scheduler::isInvoking(const Behaviour& owner, std::string_view method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& p) {
        return p.owner == owner.id() && p.method == method;
    });
}

void Scheduler::runDueInvokes() {
    const double now = engine_.scaledClock();
    const uint64_t frame = engine_.time().frameCount;
    // Take the due calls out first: a called method may schedule or cancel others. One pass
    // moves the due ones out and closes the gaps, so a frame costs time linear in the number
    // of pending calls, however many fall due.
    std::vector<PendingInvoke> due;
    size_t kept = 0;
    for (size_t i = 0; i < invokes_.size(); ++i) {
        PendingInvoke& p = invokes_[i];
        if (p.due <= now + kTimeSlack && p.scheduledFrame < frame) {
            due.push_back(std::move(p));
        } else {
            if (kept != i) invokes_[kept] = std::move(p);
            ++kept;
        }
    }
    invokes_.erase(invokes_.begin() + static_cast<std::ptrdiff_t>(kept), invokes_.end());
    std::sort(due.begin(), due.end(), [](const PendingInvoke& a, const PendingInvoke& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (PendingInvoke& p : due) {
        Behaviour* owner = detail::resolveComponent(p.owner);
        if (!owner || owner->gameObject().destroyRequested()) continue;
        if (p.repeat > 0) {
            invokes_.push_back(
                {p.owner, p.method, p.due + p.repeat, p.repeat, frame, nextSequence_++});
        }
        if (const MethodInfo* m = owner->type().method(p.method)) m->call(*owner, nullptr, nullptr);
    }
}

RoutineId Scheduler::start(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    if (!owner.gameObject().activeInHierarchy()) {
        engine_.log().warning("routine not started: " + owner.gameObject().path() + " is inactive");
        h.destroy();
        return 0;
    }
    RoutineId id = nextRoutine_++;
    routines_.push_back({id, owner.id(), h, 0, 0, 0});
    // Run the body now, up to its first wait. The vector may grow while it runs (the body may
    // start routines), so the entry is found again by id afterwards.
    advance(routines_.back());
    return id;
}

void Scheduler::advance(Running& entry) {
    RoutineId id = entry.id;
    Routine::Handle h = entry.handle;
    RoutineId outer = resuming_;
    resuming_ = id;
    h.resume();
    resuming_ = outer;
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [id](const Running& r) { return r.id == id; });
    if (it == routines_.end()) return;
    if (h.done()) {
        it->stopped = true;
        return;
    }
    it->startScaled = engine_.scaledClock();
    it->startReal = engine_.realClock();
    it->startFrame = engine_.time().frameCount;
}

bool Scheduler::ready(const Running& r) const {
    if (engine_.time().frameCount <= r.startFrame) return false;  // always at least one frame
    const WaitRequest& w = r.handle.promise().wait;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::Frames:
            return true;
        case WaitKind::ScaledSeconds:
            return engine_.scaledClock() - r.startScaled + kTimeSlack >= w.seconds;
        case WaitKind::RealSeconds:
            return engine_.realClock() - r.startReal + kTimeSlack >= w.seconds;
        case WaitKind::Until:
            return !w.condition || w.condition();
    }
    return true;
}

void Scheduler::resumeRoutines() {
    // Routines started during this pass join it only from the next frame (ready() is false
    // for them), so walking by index over a growing vector is safe.
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].stopped) continue;
        Behaviour* owner = detail::resolveComponent(routines_[i].owner);
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            routines_[i].stopped = true;
            continue;
        }
        if (!ready(routines_[i])) continue;
        routines_[i].handle.promise().wait = {};
        advance(routines_[i]);
    }
    sweep();
}

void Scheduler::sweep() {
    std::erase_if(routines_, [this](Running& r) {
        if (!r.stopped || r.id == resuming_) return false;
        r.handle.destroy();
        return true;
    });
}

void Scheduler::stop(RoutineId id) {
    for (Running& r : routines_)
        if (r.id == id) r.stopped = true;
    if (resuming_ == 0) sweep();
}

void Scheduler::stopAll(const Behaviour& owner) {
    for (Running& r : routines_)
        if (r.owner == owner.id()) r.stopped = true;
    if (resuming_ == 0) sweep();
}

size_t Scheduler::runningRoutineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](const Running& r) { return !r.stopped; }));
}

void Routine::promise_type::unhandled_exception() {
    if (Engine* e = Engine::current()) e->log().error("a routine ended with an exception");
}

}  // namespace engine
