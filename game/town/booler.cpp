/*
 * Looks up the scene's HouseSoundManager once at start, then copies this volume's flag into it
 * when a collider tagged Player enters. Leaving a volume changes nothing, so the last one entered
 * decides.
 */
#include "game/town/booler.h"

#include "engine/engine.h"
#include "engine/physics_components.h"
#include "game/town/house_sound_manager.h"

namespace game {

void Booler::describe(engine::TypeBuilder<Booler>& t) {
    t.field("houseBool", &Booler::houseBool);
    t.field("houseSoundManager", &Booler::houseSoundManager);
}
ENGINE_COMPONENT(Booler);

void Booler::Start() { houseSoundManager = engine().findObjectOfType<HouseSoundManager>(true); }

void Booler::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (HouseSoundManager* house = houseSoundManager.get()) house->houseEnter = houseBool;
}

}  // namespace game
