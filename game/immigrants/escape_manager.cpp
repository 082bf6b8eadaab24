/*
 * Runs the escape incident from the moment a runner is shown until the gun locker is put back in
 * order. EscapeManager watches the queue, shows the runner when few enough people wait, and raises
 * the alarm by a timed call. EscapeMan then steers himself to the goal on each Update, unless
 * RagdollOn turns him into loose parts first. Both endings call CloseGunLockedDoors on the
 * manager, which resets the locker, the desk hint and the key. The flag dead separates the
 * endings: once it is set, the arrival code is not reached.
 */
#include "game/immigrants/escape_manager.h"

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/nav_agent.h"
#include "engine/physics_components.h"
#include "game/desk/player_desk_controller.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/immigrants/locker.h"
#include "game/progress/audio_manager.h"
#include "game/show_hide.h"

namespace game {

void EscapeManager::describe(engine::TypeBuilder<EscapeManager>& t) {
    using E = EscapeManager;
    t.field("escapeMan1", &E::escapeMan1);
    t.field("escapeMan2", &E::escapeMan2);
    t.field("immigrationManager", &E::immigrationManager);
    t.field("lockerAccess", &E::lockerAccess);
    t.field("gunKeyTransform", &E::gunKeyTransform);
    t.field("gunKeySpawnPoint", &E::gunKeySpawnPoint);
    t.field("escapeMan1RandCount", &E::escapeMan1RandCount);
    t.field("escapeMan2RandCount", &E::escapeMan2RandCount);
    t.field("_escapeMan1", &E::_escapeMan1);
    t.field("_escapeMan2", &E::_escapeMan2);
    t.field("alarmTips", &E::alarmTips);
    // startIncident schedules this method by its name as text, so this string and the one passed
    // to invoke must stay the same.
    t.method("OpenGunAccess", &E::OpenGunAccess);
    t.method("CloseGunLockedDoors", &E::CloseGunLockedDoors);
}
ENGINE_COMPONENT(EscapeManager);

void EscapeManager::Awake() {
    // The upper bound of range is exclusive, hence the + 1: with limits 3 and 6 the call is
    // range(3, 7) and can give 3, 4, 5 or 6.
    escapeMan1RandCount = random().range(kLeastWaiting, kMostWaiting + 1);
    escapeMan2RandCount = random().range(kLeastWaiting, kMostWaiting + 1);
}

// The lists shrink as immigrants are called, so the runner comes out right after the call that
// leaves one fewer than the threshold waiting, or at once when the list is shorter from the
// start.
void EscapeManager::Update() {
    // The first argument is the day section; each section has its own threshold, flag and runner,
    // so the two incidents do not affect each other.
    startIncident(2, escapeMan1RandCount, _escapeMan1, escapeMan1);
    startIncident(5, escapeMan2RandCount, _escapeMan2, escapeMan2);
}

void EscapeManager::startIncident(int section, int threshold, bool& pending,
                                  const engine::ObjectRef& runner) {
    ImmigrantManager* queue = immigrationManager.get();
    // The section is tested before its list is fetched, so a call for another day ends here and
    // leaves pending set.
    if (!queue || queue->section != section || !pending) return;
    const ImmigrantManager::ImmigrantList* waiting = queue->sectionList(section);
    // With a threshold of 4, four people waiting is still too many; the runner comes out when the
    // list is down to three.
    if (static_cast<int>(waiting->size()) >= threshold) return;
    if (engine::GameObject* man = runner.get()) man->setActive(true);
    // pending refers to the manager's own field, so clearing it stops the next Update from
    // scheduling a second alarm.
    pending = false;
    invoke("OpenGunAccess", kAlarmSeconds);
}

void EscapeManager::OpenGunAccess() {
    if (Locker* locker = lockerAccess.get()) locker->gunAccess = true;
    AudioManager::request(&AudioManager::alarm, 1, 0);
    setShown(alarmTips, true);
}

void EscapeManager::CloseGunLockedDoors() {
    setShown(alarmTips, false);
    Locker* locker = lockerAccess.get();
    // The key is dropped first because the desk may make a new key object and store it in
    // gunKeyTransform. Reading that reference before the drop could move the old object instead of
    // the new one.
    if (locker)
        if (PlayerDeskController* desk = locker->playerDeskController.get()) desk->DropGunKey();
    if (locker) {
        if (engine::Animator* door = locker->lockerAnim.get()) door->setBool("open", false);
        if (engine::Animator* ammo = locker->ammobox.get()) ammo->setBool("open", false);
        locker->gunAccess = false;
        locker->CloseSniperScope();
    }
    engine::GameObject* key = gunKeyTransform.get();
    const engine::GameObject* spawn = gunKeySpawnPoint.get();
    // Position and rotation are both copied, and only if key and spawn point exist; the locker is
    // reset either way.
    if (key && spawn) {
        key->transform().setPosition(spawn->transform().position());
        key->transform().setRotation(spawn->transform().rotation());
    }
}

// --- The runner ------------------------------------------------------------------------------

void EscapeMan::describe(engine::TypeBuilder<EscapeMan>& t) {
    using M = EscapeMan;
    t.field("colliders", &M::colliders);
    t.field("rigidbodys", &M::rigidbodys);
    t.field("m_Collider", &M::m_Collider);
    t.field("m_animator", &M::m_animator);
    t.field("m_rigidbody", &M::m_rigidbody);
    t.field("myAgent", &M::myAgent);
    t.field("box", &M::box);
    t.field("dead", &M::dead);
    t.field("escapeManRunPos", &M::escapeManRunPos);
    t.field("escapeManager", &M::escapeManager);
    t.field("runPosDistance", &M::runPosDistance);
    // RagdollOn is registered under its name along with the fields. Of those, the component
    // references and both lists are filled again by Start, whatever the scene holds.
    t.method("RagdollOn", &M::RagdollOn);
}
ENGINE_COMPONENT(EscapeMan);

// While running he is one capsule: every part's collider off and body held, his own collider
// on. His own body stays kinematic, so that the navigation agent carries it along; a free body
// would be left behind by the physics world's own pose.
void EscapeMan::Start() {
    m_Collider = getComponent<engine::Collider>();
    m_animator = getComponent<engine::Animator>();
    m_rigidbody = getComponent<engine::Rigidbody>();
    myAgent = getComponent<engine::NavMeshAgent>();
    // Emptied first so that the lists hold just the parts found now.
    colliders.clear();
    rigidbodys.clear();
    for (engine::Collider* part : gameObject().getComponentsInChildren<engine::Collider>(true)) {
        colliders.emplace_back(part);
        part->setEnabled(false);
    }
    for (engine::Rigidbody* part : gameObject().getComponentsInChildren<engine::Rigidbody>(true)) {
        rigidbodys.emplace_back(part);
        part->isKinematic = true;
    }
    // Must follow the loop, since the search also returns the figure's own collider and has just
    // switched it off.
    if (engine::Collider* own = m_Collider.get()) own->setEnabled(true);
}

void EscapeMan::Update() {
    engine::NavMeshAgent* agent = myAgent.get();
    // The speed is set to zero on each Update, so the agent does not carry the fallen figure on
    // towards the goal.
    if (dead) {
        if (agent) agent->speed = 0;
        return;
    }
    const engine::GameObject* goal = escapeManRunPos.get();
    if (!goal) return;
    const engine::Vec3 target = goal->transform().position();
    runPosDistance = (target - transform().position()).length();
    // Exactly 0.5 units already counts as arrived; at 0.6 he keeps running.
    if (runPosDistance > kArrivedDistance) {
        if (agent) {
            agent->setDestination(target);
            agent->speed = kRunSpeed;
        }
        return;
    }
    // The speed doubles as a marker that the arrival is still to be handled. It is set to zero
    // first, so a further Update before the object is gone does not close the locker again.
    if (agent && agent->speed != 0) {
        agent->speed = 0;
        if (EscapeManager* incident = escapeManager.get()) incident->CloseGunLockedDoors();
        engine().destroy(&gameObject());
    }
}

void EscapeMan::RagdollOn() {
    dead = true;
    // The parts keep the speed he ran at, so that he falls forward instead of folding up.
    const engine::NavMeshAgent* agent = myAgent.get();
    // Taken before the next Update sets the agent's speed to zero; without an agent the parts
    // start at rest.
    const engine::Vec3 running = agent ? agent->velocity() : engine::Vec3{};
    for (const engine::Ref<engine::Collider>& part : colliders)
        if (engine::Collider* c = part.get()) c->setEnabled(true);
    // The capsule encloses the parts, so leaving it on would make it collide with them as they
    // fall. The loop above switched it on with the rest.
    if (engine::Collider* own = m_Collider.get()) own->setEnabled(false);
    for (const engine::Ref<engine::Rigidbody>& part : rigidbodys) {
        engine::Rigidbody* body = part.get();
        // The figure's own body is in the list too and is left out, because it stays kinematic
        // while the parts fall.
        if (!body || body == m_rigidbody.get()) continue;
        // The body is freed before it gets its velocity, since a kinematic body is not driven by
        // velocity.
        body->isKinematic = false;
        body->useGravity = true;
        body->setVelocity(running);
    }
    if (engine::Rigidbody* own = m_rigidbody.get()) own->isKinematic = true;
    // His body model plays its fall ("shot" leads from the run to it).
    if (engine::Animator* animator = m_animator.get()) animator->setTrigger("shot");
    if (engine::GameObject* carried = box.get()) {
        if (engine::Rigidbody* body = carried->getComponent<engine::Rigidbody>())
            body->isKinematic = false;
        // The box leaves the figure but keeps its place in the world, so it falls from where he
        // carried it.
        carried->setParent(nullptr, true);
    }
    if (EscapeManager* incident = escapeManager.get()) incident->CloseGunLockedDoors();
}

}  // namespace game
