/*
 * Plays one random clip per step while the agent's speed equals the walking speed. footstepsSFX
 * works as a gate: Update closes it and starts a step routine, and the routine opens it again
 * after the interval, so one routine at most is pending.
 */
#include "game/immigrants/immigrant_footsteps.h"

#include "engine/object.h"
#include "engine/random.h"
#include "game/immigrants/immigrant.h"

namespace game {

namespace {
constexpr float kStepVolume = 0.5f;
constexpr float kStepInterval = 0.5f;  // seconds of scaled time between two steps
}  // namespace

void ImmigrantFootsteps::describe(engine::TypeBuilder<ImmigrantFootsteps>& t) {
    t.field("mySource", &ImmigrantFootsteps::mySource);
    t.field("myFootstepsClips", &ImmigrantFootsteps::myFootstepsClips);
    t.field("myAgent", &ImmigrantFootsteps::myAgent);
    t.field("footstepsSFX", &ImmigrantFootsteps::footstepsSFX);
}
ENGINE_COMPONENT(ImmigrantFootsteps);

void ImmigrantFootsteps::Awake() {
    mySource = getComponent<engine::AudioSource>();
    myAgent = getComponent<engine::NavMeshAgent>();
}

void ImmigrantFootsteps::Update() {
    const engine::NavMeshAgent* agent = myAgent.get();
    // The comparison is exact, so an agent set to any other speed, even a faster one, makes no
    // sound.
    if (!agent || agent->speed != Immigrant::WALK_SPEED || !footstepsSFX) return;
    footstepsSFX = false;
    startRoutine(footstep());
}

// Hiding the object ends a pending step routine, which would otherwise have re-armed the flag.
void ImmigrantFootsteps::OnDisable() { footstepsSFX = true; }

engine::Routine ImmigrantFootsteps::footstep() {
    engine::AudioSource* source = mySource.get();
    if (source && !myFootstepsClips.empty()) {
        const int pick = random().range(0, static_cast<int>(myFootstepsClips.size()));
        source->playOneShot(myFootstepsClips[static_cast<size_t>(pick)], kStepVolume);
    }
    // Waited even when no clip was played, so an empty clip list does not start a routine every
    // frame.
    co_await engine::waitSeconds(kStepInterval);
    footstepsSFX = true;
}

}  // namespace game
