/*
 * Reads the stored volume once and gives that same value to the slider and the mixer, skipping
 * whichever is absent.
 */
#include "game/progress/saved_volume.h"

#include "engine/audio.h"
#include "engine/ui.h"
#include "game/progress/progress_keys.h"

namespace game {

void applySavedVolume(const engine::PreferencesStore& store, engine::Slider* slider,
                      engine::AudioMixer* mixer) {
    const float volume = progress::savedVolume(store);
    if (slider) slider->setValue(volume);
    if (mixer) mixer->setFloat("volume", volume);
}

}  // namespace game
