#include "game/town/set_off.h"

#include "engine/object.h"

namespace game {

void SetOff::describe(engine::TypeBuilder<SetOff>& t) { t.field("time", &SetOff::time); }
ENGINE_COMPONENT(SetOff);

// A routine rather than a timed step: routines stop when the object is hidden, so a showing
// that was cut short leaves nothing behind to hide the next showing early.
void SetOff::OnEnable() { startRoutine(hideLater()); }

engine::Routine SetOff::hideLater() {
    co_await engine::waitSeconds(time);
    gameObject().setActive(false);
}

}  // namespace game
