/*
 * Makes the two pointed-object label components known to the engine.
 */
#include "game/desk/item_info.h"

namespace game {
ENGINE_COMPONENT(ItemInfo);
ENGINE_COMPONENT(GlobalItemInfo);
}  // namespace game
