// A trigger volume at the house door: when the player (tagged "Player") enters it, the house
// ambience learns whether the player is now inside (`houseBool` true) or outside.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class HouseSoundManager;

class Booler : public engine::Behaviour {
public:
    bool houseBool = false;  // what entering this volume means: inside (true) or outside
    engine::Ref<HouseSoundManager> houseSoundManager;  // found when the scene starts

    static void describe(engine::TypeBuilder<Booler>& t);

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;
};

}  // namespace game
