// Sound with a position: the listener the world is heard from and the arithmetic that turns a
// source's place into a gain and a left/right balance.
//
// A source is placed in the world by its `spatialBlend` (AudioSource, audio.h): 0 plays it flat
// as before, 1 fully by its distance and side from the listener. Every frame, after LateUpdate,
// the AudioSystem recomputes the gain and balance of each playing positioned source from where
// the listener and the source then stand, and passes changes to the audio back end.
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/type_registry.h"

namespace engine {

class AudioSource;

// What a positioned source sounds like from the listener.
struct SpatialSound {
    float gain = 1;  // multiplies the source's own volume, 0 to 1
    float pan = 0;   // -1 fully left, 0 centred, 1 fully right
};

// Distances in metres. Within `minDistance` the gain is 1; beyond it the gain falls as
// minDistance / distance (each doubling of the distance costs 6 dB), and beyond `maxDistance`
// the source is silent. The balance is the sine of the source's angle off the listener's
// forward, seen from above: straight ahead or behind is centred, a source square to the right
// is fully right. `blend` (0 to 1) mixes between the flat sound (gain 1, centred) and that.
SpatialSound spatialize(Vec3 listenerPosition, Quat listenerRotation, Vec3 sourcePosition,
                        float minDistance, float maxDistance, float blend);

// The two channel gains of a balance: the far side fades while the near side stays at 1, so a
// centred voice mixes exactly as it did before voices had a balance.
void panGains(float pan, float& left, float& right);

// The ears of the scene, on a camera object. Among the enabled listeners on active objects the
// one on the active camera's object is used, else the first one enabled. A scene without any
// enabled listener hears from its active camera; only with no camera either do positioned
// sources play flat.
class AudioListener : public Behaviour {
public:
    static void describe(TypeBuilder<AudioListener>& t) { (void)t; }

    // The listener in use this frame, or nullptr.
    static AudioListener* active(Engine& engine);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Keeps the positioned sources' voices in step with the listener once per frame. Made on first
// use by an AudioSource or AudioListener; reach it as engine.service<AudioSystem>().
class AudioSystem {
public:
    explicit AudioSystem(Engine& engine);

    void add(AudioSource& source);
    void remove(AudioSource& source);
    void add(AudioListener& listener);
    void remove(AudioListener& listener);
    const std::vector<Ref<AudioListener>>& listeners() const { return listeners_; }

    // How `source` sounds from where the scene listens now (see AudioListener).
    SpatialSound hear(const AudioSource& source);
    // Updates every playing source's voices (called as a frame system).
    void step();

private:
    // Where the scene listens from: the active listener's object, else the active camera's;
    // nullptr when there is neither.
    const Transform* ears();

    Engine& engine_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
};

}  // namespace engine
