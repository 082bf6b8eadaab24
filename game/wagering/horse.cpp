/*
 * Looks up the race once at start and, when the run reports its finish, passes this horse's number
 * to HorseRacing::Win, or does nothing without a race.
 */
#include "game/wagering/horse.h"

#include "engine/engine.h"
#include "game/wagering/horse_racing.h"

namespace game {

void Horse::Start() { horseRacing = engine().findObjectOfType<HorseRacing>(); }

void Horse::HorseWinner() {
    if (HorseRacing* race = horseRacing.get()) race->Win(horseCount);
}

void Horse::describe(engine::TypeBuilder<Horse>& t) {
    t.field("horseRacing", &Horse::horseRacing);
    t.field("horseCount", &Horse::horseCount);
    t.method("HorseWinner", &Horse::HorseWinner);
}

ENGINE_COMPONENT(Horse);

}  // namespace game
