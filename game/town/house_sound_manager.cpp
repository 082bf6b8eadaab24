/*
 * Eases the ambient volume and switches the way-in collider every frame from the one flag
 * houseEnter, which this class only reads.
 */
#include "game/town/house_sound_manager.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/physics_components.h"
#include "engine/time.h"

namespace game {

void HouseSoundManager::describe(engine::TypeBuilder<HouseSoundManager>& t) {
    t.field("houseEnter", &HouseSoundManager::houseEnter);
    t.field("ambientAudioSource", &HouseSoundManager::ambientAudioSource);
    t.field("ambientOutsideVolume", &HouseSoundManager::ambientOutsideVolume);
    t.field("ambientInsideVolume", &HouseSoundManager::ambientInsideVolume);
    t.field("houseEnterObj", &HouseSoundManager::houseEnterObj);
}
ENGINE_COMPONENT(HouseSoundManager);

void HouseSoundManager::Update() {
    if (engine::AudioSource* ambient = ambientAudioSource.get()) {
        const float target = houseEnter ? ambientInsideVolume : ambientOutsideVolume;
        // Capped at 1 so that a frame longer than a second lands on the target instead of passing
        // it. A frame of 0.02 s on going in takes 0.065 to about 0.0638.
        const float factor = std::min(time().deltaTime, 1.0f);
        ambient->volume += (target - ambient->volume) * factor;
        ambient->refresh();
    }
    if (engine::Collider* wayIn = houseEnterObj.get()) wayIn->setEnabled(!houseEnter);
}

}  // namespace game
