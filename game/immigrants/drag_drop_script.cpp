#include "game/immigrants/drag_drop_script.h"

namespace game {
ENGINE_COMPONENT(DragDropScript);
}  // namespace game
