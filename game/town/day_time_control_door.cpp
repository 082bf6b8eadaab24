/*
 * Clears the latch when an object tagged Player enters while the manager reports the day over;
 * without a manager the latch stays as it was.
 */
#include "game/town/day_time_control_door.h"

#include "engine/object.h"
#include "engine/physics_components.h"
#include "game/immigrants/immigrant_manager.h"

namespace game {

ENGINE_COMPONENT(DayTimeControlDoor);

void DayTimeControlDoor::OnTriggerEnter(engine::Collider& other) {
    const ImmigrantManager* manager = immigrationManager.get();
    if (other.gameObject().tag() == "Player" && manager && manager->dayEnd && timeControl)
        timeControl = false;
}

}  // namespace game
