// Delivers a scenario's `call`, `show`, `hide`, `enable` and `disable` inside a frame, from an
// Update, the way the user interface delivers a click. A method (or an OnEnable) run between
// frames could load a scene at once and free its own component while it still runs; inside a
// frame every structural change and scene load it asks for takes the deferred path it takes in
// play. Internal to the scenario runner.
#pragma once

#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine::scenario {

class ScenarioCallDriver : public Behaviour {
public:
    // What to do; returns an empty string, or why it could not be done (a destroyed target, an
    // argument the method refused). Whatever it refers to must outlive the frame.
    using Action = std::function<std::string()>;

    static void describe(TypeBuilder<ScenarioCallDriver>&) {}

    // Queues the action for the next Update; a queued action not yet delivered is replaced.
    void queue(Action action);
    // After the frame: whether the action ran, and its complaint (empty when it succeeded).
    bool delivered() const { return delivered_; }
    const std::string& error() const { return error_; }

protected:
    void Update() override;

private:
    Action pending_;
    bool delivered_ = false;
    std::string error_;
};

}  // namespace engine::scenario
