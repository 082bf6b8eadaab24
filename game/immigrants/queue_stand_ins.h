// STAND-IN for the work shift (WorkDeskManager), which later work replaces. It holds only what
// the immigrant queue and the desk read or write, so that they can be built, placed in scenes
// and tested now. The real component takes over this name, these fields and methods; when it
// lands, the stand-in here is deleted.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

// STAND-IN for the work shift: whether the player sits at the desk, and the queue's permission
// to leave it. Until the shift is built a desk scene seats the player by setting isWork.
class WorkDeskManager : public engine::Behaviour {
public:
    bool isWork = false;      // the player sits at the desk
    bool youCanExit = false;  // the day's queue is done; set by the queue

    static void describe(engine::TypeBuilder<WorkDeskManager>& t) {
        t.field("isWork", &WorkDeskManager::isWork);
        t.field("youCanExit", &WorkDeskManager::youCanExit);
    }
};

}  // namespace game
