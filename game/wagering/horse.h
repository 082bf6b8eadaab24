// One runner of the horse race: its run animation calls HorseWinner when it reaches the finish
// line, and the horse reports its number to the race.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class HorseRacing;

class Horse : public engine::Behaviour {
public:
    engine::Ref<HorseRacing> horseRacing;  // found in the scene when the horse starts
    int horseCount = 1;                    // 1 to 4 (scene-assigned)

    // The finish event of the run animation.
    void HorseWinner();

    static void describe(engine::TypeBuilder<Horse>& t);

protected:
    void Start() override;
};

}  // namespace game
