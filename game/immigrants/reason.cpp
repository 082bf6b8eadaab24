#include "game/immigrants/reason.h"

namespace game {
ENGINE_COMPONENT(Reason);
}  // namespace game
