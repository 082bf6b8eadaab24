// The footsteps of a walking immigrant: while its navigation agent is asked to walk, one clip
// from `myFootstepsClips` every 0.5 s on the object's own audio source; silent while standing.
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/nav_agent.h"
#include "engine/routine.h"
#include "engine/type_registry.h"

namespace game {

class ImmigrantFootsteps : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> mySource;        // of the same object, taken at set-up
    std::vector<engine::AudioClip> myFootstepsClips;  // scene-assigned; one drawn per step
    engine::Ref<engine::NavMeshAgent> myAgent;        // of the same object, taken at set-up
    bool footstepsSFX = true;                         // a footstep may be scheduled

    static void describe(engine::TypeBuilder<ImmigrantFootsteps>& t);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine footstep();
};

}  // namespace game
