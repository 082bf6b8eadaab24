// Why an immigrant must be approved or denied, shown in the penalty notice when the player
// decides wrongly. The scene's text is replaced by the chosen language's text when the
// immigrant is set up (DialogAndReasonTranslator).
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class Reason : public engine::Behaviour {
public:
    std::string reason;

    static void describe(engine::TypeBuilder<Reason>& t) { t.field("reason", &Reason::reason); }
};

}  // namespace game
