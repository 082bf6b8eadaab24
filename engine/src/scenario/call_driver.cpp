#include "scenario/call_driver.h"

namespace engine::scenario {

ENGINE_COMPONENT(ScenarioCallDriver);

void ScenarioCallDriver::queue(Call call) {
    pending_ = std::move(call);
    delivered_ = false;
    error_.clear();
}

void ScenarioCallDriver::Update() {
    if (!pending_) return;
    Call call = std::move(*pending_);
    pending_.reset();
    Behaviour* target = call.target.get();
    if (!target) {
        error_ = "the component was destroyed before the call";
    } else {
        error_ = call.method->call(*target, call.argument, call.context);
    }
    delivered_ = true;
}

}  // namespace engine::scenario
