// Marker components on immigrants and desk objects. Other components test for their presence
// (getComponent<SpyMan>() != nullptr); the few fields they carry are scene data.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

// A visitor who is not an applicant: handing him any object that is not a passport sends him
// away through the rejected exit.
class Spy : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<Spy>&) {}
};

// A spy: approving him and letting him through counts toward the spy ending.
class SpyMan : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<SpyMan>&) {}
};

// An immigrant who, at his sixth spoken line, reveals money on the desk.
class FatMan : public engine::Behaviour {
public:
    engine::ObjectRef money;  // the money object shown at the sixth line; owned by the scene

    static void describe(engine::TypeBuilder<FatMan>& t) { t.field("money", &FatMan::money); }
};

// An immigrant who, when approved, leaves a gift on the desk as he starts walking off.
class AccessPrizesFarmer : public engine::Behaviour {
public:
    engine::ObjectRef prizes;  // the gift, hidden until then; owned by the scene

    static void describe(engine::TypeBuilder<AccessPrizesFarmer>& t) {
        t.field("prizes", &AccessPrizesFarmer::prizes);
    }
};

// A visitor whose dismissal starts a side quest.
class Quest : public engine::Behaviour {
public:
    std::string questName;  // "racistgeneral" or "medic"

    static void describe(engine::TypeBuilder<Quest>& t) { t.field("questName", &Quest::questName); }
};

// Marks a desk object the player may drag and hand over.
class Move : public engine::Behaviour {
public:
    static void describe(engine::TypeBuilder<Move>&) {}
};

}  // namespace game
