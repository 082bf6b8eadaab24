/*
 * Registers ObjectSwitch with the engine; its behaviour is all in the header.
 */
#include "game/progress/object_switch.h"

namespace game {

ENGINE_COMPONENT(ObjectSwitch);

}  // namespace game
