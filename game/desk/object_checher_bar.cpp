/*
 * Passes the close button's press on to the scene's comparison, which shuts the bar; with no
 * comparison set, nothing happens.
 */
#include "game/desk/object_checher_bar.h"

#include "game/desk/comparison.h"

namespace game {

void ObjectChecherBar::CloseBar() {
    if (Comparison* comparison = comparision.get()) comparison->ComparingOffer();
}

void ObjectChecherBar::describe(engine::TypeBuilder<ObjectChecherBar>& t) {
    t.field("comparision", &ObjectChecherBar::comparision);
    t.method("CloseBar", &ObjectChecherBar::CloseBar);
}

ENGINE_COMPONENT(ObjectChecherBar);

}  // namespace game
