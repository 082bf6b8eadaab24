// The listener, the distance and balance arithmetic, and the per-frame update of positioned
// sources.
#include "engine/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/render.h"

namespace engine {

// Works out the distance gain and the balance, then scales both by blend. With minDistance 2 and
// maxDistance 50, a source 8 away has gain 2 / 8 = 0.25, and blend 0.5 lifts it to 1 + (0.25 - 1)
// * 0.5 = 0.625.
SpatialSound spatialize(Vec3 listenerPosition, Quat listenerRotation, Vec3 sourcePosition,
                        float minDistance, float maxDistance, float blend) {
    blend = std::isfinite(blend) ? std::clamp(blend, 0.0f, 1.0f) : 0.0f;
    if (blend == 0) return {};
    const Vec3 offset = sourcePosition - listenerPosition;
    const float distance = offset.length();
    // A NaN distance would fail both comparisons below and leave the gain at 1, so it is silenced
    // here, whatever the blend.
    if (!std::isfinite(distance)) return {0, 0};
    // The floor keeps a minDistance of zero from making the quotient below 0 at every distance.
    const float nearEdge = std::max(minDistance, 1e-3f);
    float gain = 1;
    // There is no fade at the far edge: with edges 1 and 50 the gain is 0.02 at 50 and 0 just
    // beyond.
    if (distance > std::max(maxDistance, nearEdge))
        gain = 0;
    else if (distance > nearEdge)
        gain = nearEdge / distance;
    // The side is judged in the listener's horizontal plane, so a source straight above or
    // below (a plane, a cellar) is centred rather than flipping sides.
    const float side = dot(offset, listenerRotation * Vec3::right());
    const float ahead = dot(offset, listenerRotation * Vec3::forward());
    // Dividing by the horizontal length leaves direction alone: 3 to the right and 4 ahead gives 3
    // / 5 = 0.6, and so does 4 behind. Near zero length there is no direction to judge.
    const float across = std::sqrt(side * side + ahead * ahead);
    const float pan = across > 1e-4f ? side / across : 0.0f;
    return {1 + (gain - 1) * blend, pan * blend};
}

// Turns down only the side away from the source, so a centred sound keeps full gain on both: pan
// 0.6 gives left 0.4 and right 1.
void panGains(float pan, float& left, float& right) {
    pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    left = pan > 0 ? 1 - pan : 1;
    right = pan < 0 ? 1 + pan : 1;
}

// A usable listener on the active camera wins; failing that, the first usable one in order of
// registration is taken.
AudioListener* AudioListener::active(Engine& engine) {
    AudioSystem& system = engine.service<AudioSystem>();
    if (system.listeners().empty()) return nullptr;  // spares the camera search
    if (Camera* camera = Camera::active(engine))
        for (AudioListener* l : camera->gameObject().getComponents<AudioListener>())
            if (l->isActiveAndEnabled()) return l;
    for (const Ref<AudioListener>& ref : system.listeners())
        if (AudioListener* l = ref.get(); l && l->isActiveAndEnabled()) return l;
    return nullptr;
}

void AudioListener::OnEnable() { engine().service<AudioSystem>().add(*this); }
void AudioListener::OnDisable() { engine().service<AudioSystem>().remove(*this); }
ENGINE_COMPONENT(AudioListener);

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
    engine.addFrameSystem([this](float) { step(); });
}

void AudioSystem::add(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), Ref<AudioSource>(&source)) == sources_.end())
        sources_.push_back(&source);
}
void AudioSystem::remove(AudioSource& source) { std::erase(sources_, Ref<AudioSource>(&source)); }

void AudioSystem::add(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), Ref<AudioListener>(&listener)) ==
        listeners_.end())
        listeners_.push_back(&listener);
}
void AudioSystem::remove(AudioListener& listener) {
    std::erase(listeners_, Ref<AudioListener>(&listener));
}

namespace {
SpatialSound hearFrom(const Transform* ears, const AudioSource& source) {
    if (!ears || source.spatialBlend <= 0) return {};
    return spatialize(ears->position(), ears->rotation(), source.transform().position(),
                      source.minDistance, source.maxDistance, source.spatialBlend);
}
}  // namespace

const Transform* AudioSystem::ears() {
    if (const AudioListener* listener = AudioListener::active(engine_))
        return &listener->transform();
    const Camera* camera = Camera::active(engine_);
    return camera ? &camera->transform() : nullptr;
}

SpatialSound AudioSystem::hear(const AudioSource& source) {
    if (source.spatialBlend <= 0) return {};
    return hearFrom(ears(), source);
}

void AudioSystem::step() {
    // Disabling a source takes it out through remove(); this drops references that no longer lead
    // to a source.
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s.get(); });
    const Transform* listening = ears();
    for (const Ref<AudioSource>& ref : sources_)
        if (AudioSource* s = ref.get(); s && s->isActiveAndEnabled())
            s->applyHeard(hearFrom(listening, *s), false);
}

}  // namespace engine
