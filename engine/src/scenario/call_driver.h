// Delivers a scenario's `call` inside a frame, from an Update, the way the user interface
// delivers a click. A method called between frames could load a scene at once and free its own
// component while it still runs; inside a frame every structural change and scene load the
// method asks for takes the deferred path it takes in play. Internal to the scenario runner.
#pragma once

#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine::scenario {

class ScenarioCallDriver : public Behaviour {
public:
    struct Call {
        Ref<Behaviour> target;
        const MethodInfo* method = nullptr;
        Json argument;
        const ResolveContext* context = nullptr;  // must outlive the frame that delivers the call
    };

    static void describe(TypeBuilder<ScenarioCallDriver>&) {}

    // Queues the call for the next Update; a queued call not yet delivered is replaced.
    void queue(Call call);
    // After the frame: whether the call was made, and the method's complaint about its
    // argument (empty when it took it).
    bool delivered() const { return delivered_; }
    const std::string& error() const { return error_; }

protected:
    void Update() override;

private:
    std::optional<Call> pending_;
    bool delivered_ = false;
    std::string error_;
};

}  // namespace engine::scenario
