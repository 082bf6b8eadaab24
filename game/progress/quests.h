// The two side quests. Each becomes active when its visitor is sent off at the desk, which
// stores its flag; from then on every denied passport of the quest's country pays a bonus.
// When the game scene starts the flags are read from the store (set from 6), so an active
// quest stays active across days and loads.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class Quests : public engine::Behaviour {
public:
    bool racistGeneralQuest = false;  // pays for denied "Soshi" passports
    bool medicQuest = false;          // pays for denied "Yeleshi" passports

    static void describe(engine::TypeBuilder<Quests>& t) {
        t.field("racistGeneralQuest", &Quests::racistGeneralQuest);
        t.field("medicQuest", &Quests::medicQuest);
    }

protected:
    void Start() override;
};

}  // namespace game
