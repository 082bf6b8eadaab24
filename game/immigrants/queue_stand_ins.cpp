// STAND-IN, see queue_stand_ins.h: registered under the real component's name so that scenes
// written now keep working when the real component replaces it.
#include "game/immigrants/queue_stand_ins.h"

namespace game {

ENGINE_COMPONENT(WorkDeskManager);

}  // namespace game
