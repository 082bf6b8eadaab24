// The house door's latch on the day's end: the trigger volume at the door notes that the player
// came home after the queue was done. The night's day change arms it again. Nothing else in the
// game depends on it yet; it is kept because the door's scene data carries it.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class ImmigrantManager;

class DayTimeControlDoor : public engine::Behaviour {
public:
    engine::Ref<ImmigrantManager> immigrationManager;  // whose dayEnd is read
    bool timeControl = true;  // cleared when the player enters after the day's end

    static void describe(engine::TypeBuilder<DayTimeControlDoor>& t) {
        t.field("immigrationManager", &DayTimeControlDoor::immigrationManager);
        t.field("timeControl", &DayTimeControlDoor::timeControl);
    }

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
