// The channel marker: an object shown only on the OPPO channel (its own entries in the menu).
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class plat : public engine::Behaviour {
public:
    engine::ObjectRef marked;  // its own object, taken when the scene starts

    static void describe(engine::TypeBuilder<plat>& t) { t.field("marked", &plat::marked); }

protected:
    void Start() override;
};

}  // namespace game
