// Names a stamp lying on the desk, so that the desk knows which stamp the player picks up.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class Stamp : public engine::Behaviour {
public:
    std::string stampName;  // "approvedstamp" or "deniedstamp"

    static void describe(engine::TypeBuilder<Stamp>& t) { t.field("stampName", &Stamp::stampName); }
};

}  // namespace game
