// Timed steps and routines of every component. Internal to the engine; components reach it
// through Behaviour::invoke / startRoutine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {

class Behaviour;
class Engine;

class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}
    ~Scheduler();

    void invoke(Behaviour& owner, std::string_view method, float delay, float repeat);
    void cancelInvoke(const Behaviour& owner, std::string_view method);
    void cancelAllInvokes(const Behaviour& owner);
    bool isInvoking(const Behaviour& owner, std::string_view method) const;

    RoutineId start(Behaviour& owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(const Behaviour& owner);

    // Frame steps, called by the engine.
    void runDueInvokes();
    void resumeRoutines();

    size_t pendingInvokeCount() const { return invokes_.size(); }
    size_t runningRoutineCount() const;

private:
    struct PendingInvoke {
        detail::ComponentId owner;
        std::string method;
        double due;
        float repeat;  // 0: once
        uint64_t scheduledFrame;
        uint64_t sequence;
    };
    struct Running {
        RoutineId id;
        detail::ComponentId owner;
        Routine::Handle handle;
        double startScaled, startReal;
        uint64_t startFrame;
        bool stopped = false;
    };
    bool ready(const Running& r) const;
    void advance(Running& r);
    void sweep();

    Engine& engine_;
    std::vector<PendingInvoke> invokes_;
    std::vector<Running> routines_;
    uint64_t nextSequence_ = 1;
    RoutineId nextRoutine_ = 1;
    RoutineId resuming_ = 0;  // the routine whose body is executing, never destroyed mid-run
};

}  // namespace engine
