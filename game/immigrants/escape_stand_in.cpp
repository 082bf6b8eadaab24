// STAND-IN, see escape_stand_in.h: registered under the real component's name so that scenes
// written now keep working when the escape incident replaces it.
#include "game/immigrants/escape_stand_in.h"

namespace game {
ENGINE_COMPONENT(EscapeManager);
}  // namespace game
