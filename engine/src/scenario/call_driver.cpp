/*
 * Runs a queued action once, in the next Update; the slot is emptied before the call so it cannot
 * run again.
 */
#include "scenario/call_driver.h"

namespace engine::scenario {

ENGINE_COMPONENT(ScenarioCallDriver);

void ScenarioCallDriver::queue(Action action) {
    pending_ = std::move(action);
    delivered_ = false;
    error_.clear();
}

void ScenarioCallDriver::Update() {
    if (!pending_) return;
    Action action = std::move(pending_);
    pending_ = nullptr;
    error_ = action();
    delivered_ = true;
}

}  // namespace engine::scenario
