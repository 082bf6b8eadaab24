// Hides its object again `time` seconds (scaled) after each time it is shown: a notice that
// goes away by itself. Hiding the object earlier cancels the wait; the next showing starts a
// new one.
#pragma once

#include "engine/behaviour.h"
#include "engine/routine.h"
#include "engine/type_registry.h"

namespace game {

class SetOff : public engine::Behaviour {
public:
    float time = 1;  // seconds

    static void describe(engine::TypeBuilder<SetOff>& t);

protected:
    void OnEnable() override;

private:
    engine::Routine hideLater();
};

}  // namespace game
