// STAND-INS, see queue_stand_ins.h: registered under the real components' names so that scenes
// written now keep working when the real components replace them.
#include "game/immigrants/queue_stand_ins.h"

namespace game {

ENGINE_COMPONENT(WorkDeskManager);
ENGINE_COMPONENT(PlayerDeskController);
ENGINE_COMPONENT(Computer);

}  // namespace game
