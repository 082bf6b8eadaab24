/*
 * Walks a soldier back and forth between two points. Update measures both distances, steers
 * towards the point goPos1 selects, and on arrival stops him and schedules the flip of goPos1; the
 * next update then sets him walking again.
 */
#include "game/immigrants/soldier.h"

#include "engine/object.h"

namespace game {

namespace {
constexpr float kArrivalDistance = 0.5f;  // units
constexpr float kPatrolSpeed = 1.0f;      // units per second
constexpr float kStandSeconds = 3.0f;
}  // namespace

void Soldier::describe(engine::TypeBuilder<Soldier>& t) {
    t.field("myAgent", &Soldier::myAgent);
    t.field("soldierPos1", &Soldier::soldierPos1);
    t.field("soldierPos2", &Soldier::soldierPos2);
    t.field("anim", &Soldier::anim);
    t.field("soldier1Distance", &Soldier::soldier1Distance);
    t.field("soldier2Distance", &Soldier::soldier2Distance);
    t.field("goPos1", &Soldier::goPos1);
    t.method("gopos1", &Soldier::gopos1);
    t.method("gopos2", &Soldier::gopos2);
}
ENGINE_COMPONENT(Soldier);

// The speed set here must not be zero: a soldier placed within 0.5 of the first point would
// otherwise never schedule his first turn.
void Soldier::Start() {
    engine::NavMeshAgent* agent = myAgent.get();
    const engine::GameObject* first = soldierPos1.get();
    if (!agent || !first) return;
    agent->setDestination(first->transform().position());
    agent->speed = kPatrolSpeed;
}

void Soldier::Update() {
    const engine::Vec3 here = transform().position();
    const engine::GameObject* first = soldierPos1.get();
    const engine::GameObject* second = soldierPos2.get();
    if (first) soldier1Distance = engine::distance(here, first->transform().position());
    if (second) soldier2Distance = engine::distance(here, second->transform().position());

    engine::NavMeshAgent* agent = myAgent.get();
    const engine::GameObject* target = goPos1 ? first : second;
    if (!agent || !target) return;
    if ((goPos1 ? soldier1Distance : soldier2Distance) > kArrivalDistance) {
        agent->setDestination(target->transform().position());
        agent->speed = kPatrolSpeed;
        // Zero speed doubles as the "already standing" mark, so one arrival schedules one turn.
        // The points need more than 1 unit between them: at 0.8 apart he could stop 0.5 from one
        // and 0.3 from the other, and after the flip would stand for good.
        if (anim) anim->setBool("walk", true);
    } else if (agent->speed != 0) {
        // Arrived: stand, then turn round towards the other point.
        agent->speed = 0;
        if (anim) anim->setBool("walk", false);
        invoke(goPos1 ? "gopos1" : "gopos2", kStandSeconds);
    }
}

}  // namespace game
