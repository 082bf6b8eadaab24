// The comparison's result bar: its close action closes the bar a second later.
//
// Lives on the result bar; the scene binds the bar's close button to CloseBar.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class Comparison;

class ObjectChecherBar : public engine::Behaviour {
public:
    engine::Ref<Comparison> comparision;

    void CloseBar();

    static void describe(engine::TypeBuilder<ObjectChecherBar>& t);
};

}  // namespace game
