// STAND-IN for the escape incident's manager, until the escape incident and the gun locker are
// built: only the gun key object that the desk hands over whenever it drops the key and makes a
// new key object, so that the incident can later put the key back to its spawn point.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class EscapeManager : public engine::Behaviour {
public:
    engine::ObjectRef gunKeyTransform;  // the gun key object now in the scene; scene-owned

    static void describe(engine::TypeBuilder<EscapeManager>& t) {
        t.field("gunKeyTransform", &EscapeManager::gunKeyTransform);
    }
};

}  // namespace game
