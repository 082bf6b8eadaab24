// Putting the stored master volume on a scene's volume slider and its mixer.
//
// The menu, the game scene and each options panel do this when they start, so the volume a
// player chose is heard and shown everywhere. The stored value is in the mixer's unit
// (decibels, 0 is full volume); with nothing stored it is 0.
#pragma once

namespace engine {
class AudioMixer;
class PreferencesStore;
class Slider;
}  // namespace engine

namespace game {

// Either pointer may be null (a scene without that object).
void applySavedVolume(const engine::PreferencesStore& store, engine::Slider* slider,
                      engine::AudioMixer* mixer);

}  // namespace game
