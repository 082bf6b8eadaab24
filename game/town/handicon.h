// Marks a town object over which the world ray shows the hand icon: something the player can
// take or use with the interact button.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class Handicon : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<Handicon>&) {}
};

}  // namespace game
