/*
 * Registers the marker components with the engine so scenes can use them.
 */
#include "game/immigrants/markers.h"

namespace game {

ENGINE_COMPONENT(Spy);
ENGINE_COMPONENT(SpyMan);
ENGINE_COMPONENT(FatMan);
ENGINE_COMPONENT(AccessPrizesFarmer);
ENGINE_COMPONENT(Quest);
ENGINE_COMPONENT(Move);

}  // namespace game
