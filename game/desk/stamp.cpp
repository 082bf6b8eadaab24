#include "game/desk/stamp.h"

namespace game {
ENGINE_COMPONENT(Stamp);
}  // namespace game
