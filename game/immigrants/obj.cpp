#include "game/immigrants/obj.h"

namespace game {
ENGINE_COMPONENT(Obj);
}  // namespace game
