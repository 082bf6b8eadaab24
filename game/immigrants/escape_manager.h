// The escape incident of day sections 2 and 5: part-way through the queue a man carrying a box
// breaks out of the crowd and runs for a goal point. Two seconds later the alarm sounds and the
// gun locker at the desk is cleared for use (Locker); the officer may shoot him with the
// sniper rifle. A hit makes him fall (RagdollOn: his body parts become loose bodies, his box
// drops); if he reaches the goal he disappears. Either way the locker is put back in order.
// The incident has no effect on money, penalties or the store.
//
// EscapeManager starts each day's incident once per run of the scene; EscapeMan is the runner.
// The runners, the locker and the key belong to the scene.
#pragma once

#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/type_registry.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
class Rigidbody;
}  // namespace engine

namespace game {

class ImmigrantManager;
class Locker;

class EscapeManager : public engine::Behaviour {
public:
    static constexpr int kLeastWaiting = 3;  // the range the thresholds are drawn from
    static constexpr int kMostWaiting = 6;
    static constexpr float kAlarmSeconds = 2;  // the runner shown to the alarm

    engine::ObjectRef escapeMan1, escapeMan2;  // the runners of days 2 and 5; hidden until then
    engine::Ref<ImmigrantManager> immigrationManager;
    engine::Ref<Locker> lockerAccess;
    // The gun key object now in the scene; the desk replaces it whenever it drops the key and
    // makes a new key object.
    engine::ObjectRef gunKeyTransform;
    engine::ObjectRef gunKeySpawnPoint;  // where the key is put back after the incident
    // The runner comes out once fewer immigrants than this wait in his day's list; drawn from
    // kLeastWaiting to kMostWaiting when the scene starts.
    int escapeMan1RandCount = 0, escapeMan2RandCount = 0;
    bool _escapeMan1 = true, _escapeMan2 = true;  // that day's incident is still to come
    // The desk hint telling the officer what to do, shown from the alarm to the incident's end.
    engine::ObjectRef alarmTips;

    // Timed step: the locker's ammunition box may be opened; the alarm.
    void OpenGunAccess();
    // The incident is over: the key back to its place, locker and box shut, the scope closed.
    void CloseGunLockedDoors();

    static void describe(engine::TypeBuilder<EscapeManager>& t);

protected:
    // Draws the thresholds as the scene is built, before anything else asks for random numbers
    // in the first frame.
    void Awake() override;
    void Update() override;

private:
    void startIncident(int section, int threshold, bool& pending, const engine::ObjectRef& runner);
};

class EscapeMan : public engine::Behaviour {
public:
    static constexpr float kRunSpeed = 2;            // units per second
    static constexpr float kArrivedDistance = 0.5f;  // units from the goal

    // Every collider and body of the figure and its children, collected at set-up.
    std::vector<engine::Ref<engine::Collider>> colliders;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodys;
    // The figure's own collider, animator, body and navigation agent.
    engine::Ref<engine::Collider> m_Collider;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::Rigidbody> m_rigidbody;
    engine::Ref<engine::NavMeshAgent> myAgent;
    engine::ObjectRef box;  // the carried box; its body drops when he falls
    bool dead = false;
    engine::ObjectRef escapeManRunPos;  // the goal
    engine::Ref<EscapeManager> escapeManager;
    float runPosDistance = 0;  // units to the goal, measured every frame

    // Shot: the figure falls as loose parts, keeping his running speed; the box drops.
    void RagdollOn();

    static void describe(engine::TypeBuilder<EscapeMan>& t);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
