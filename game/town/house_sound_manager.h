// The outdoor ambience, which falls nearly silent inside the house. Trigger volumes at the
// house door (Booler) say whether the player is inside; each frame the ambient source's volume
// eases towards the inside or the outside level, closing about the remaining difference per
// second. The door volume that lets the player in (`houseEnterObj`) is switched off while the
// player is inside, so only the way out can change the state then.
//
// One per game scene; the references belong to the scene.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {
class AudioSource;
class Collider;
}  // namespace engine

namespace game {

class HouseSoundManager : public engine::Behaviour {
public:
    bool houseEnter = false;  // the player is inside the house
    engine::Ref<engine::AudioSource> ambientAudioSource;
    float ambientOutsideVolume = 0.065f;  // linear gain
    float ambientInsideVolume = 0.006f;
    engine::Ref<engine::Collider> houseEnterObj;  // the way-in volume

    static void describe(engine::TypeBuilder<HouseSoundManager>& t);

protected:
    void Update() override;
};

}  // namespace game
