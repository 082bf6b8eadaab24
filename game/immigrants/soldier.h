// A soldier of the border post who patrols between two points: walks to one, stands 3 s, walks
// to the other, stands 3 s, and so on. Only life for the checkpoint; nothing reads his state.
#pragma once

#include "engine/animator.h"
#include "engine/behaviour.h"
#include "engine/nav_agent.h"
#include "engine/type_registry.h"

namespace game {

class Soldier : public engine::Behaviour {
public:
    engine::Ref<engine::NavMeshAgent> myAgent;
    engine::ObjectRef soldierPos1;  // the two ends of the patrol; owned by the scene
    engine::ObjectRef soldierPos2;
    engine::Ref<engine::Animator> anim;  // bool "walk"
    float soldier1Distance = 0;          // straight-line distances to the two points, units
    float soldier2Distance = 0;
    bool goPos1 = true;  // heading for soldierPos1; false: for soldierPos2

    // Timed steps of the turn-around: head for the second point, or for the first.
    void gopos1() { goPos1 = false; }
    void gopos2() { goPos1 = true; }

    static void describe(engine::TypeBuilder<Soldier>& t);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
