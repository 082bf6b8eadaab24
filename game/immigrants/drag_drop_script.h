// Stand-in for the hand-over's drag controller, until the hand-over of objects to immigrants is
// built: only the carried object, which the papers' "Give" label reads.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class DragDropScript : public engine::Behaviour {
public:
    engine::ObjectRef targetObj;  // the object being dragged, or none

    static void describe(engine::TypeBuilder<DragDropScript>& t) {
        t.field("targetObj", &DragDropScript::targetObj);
    }
};

}  // namespace game
