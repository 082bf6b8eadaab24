#include "game/town/handicon.h"

namespace game {
ENGINE_COMPONENT(Handicon);
}  // namespace game
