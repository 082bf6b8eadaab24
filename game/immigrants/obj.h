// The kind name of a desk object ("passport", "additionalentrypermit", "diplomatpermit",
// "scp", ...). The desk and the hand-over recognise documents by it; every document carries one.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class Obj : public engine::Behaviour {
public:
    std::string objName;

    static void describe(engine::TypeBuilder<Obj>& t) { t.field("objName", &Obj::objName); }
};

}  // namespace game
