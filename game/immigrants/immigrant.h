// A person queueing at the border window: waits in the crowd, walks to the window when called,
// hands over papers, and, once every document is back, leaves through the exit that matches the
// player's decision. Three seconds after starting to walk off the person judges that decision
// against its own expected outcome, asks the queue for a penalty when they differ, and frees
// the window for the next call.
//
// The object also carries a NavMeshAgent, an Animator (bool "walk", trigger "took"), Papers,
// Reason, Dialog and ImmigrantFootsteps, and optionally the markers of markers.h. Every
// reference below belongs to the scene; the person never outlives its object and is removed
// from the scene at its exit.
#pragma once

#include <cstdint>

#include "engine/animator.h"
#include "engine/behaviour.h"
#include "engine/nav_agent.h"
#include "engine/type_registry.h"

namespace game {

class ImmigrantManager;
class Papers;
class Dialog;

// The person's state, stored as a 32-bit integer.
enum class ImmigrandEnum : int32_t {
    Ranked = 0,  // waiting in the crowd, standing still
    Query = 1,   // called to the window: walks there, then stands and talks
    Access = 2,  // approved: leaves through the approved exit once all papers are back
    Reject = 3,  // denied or sent away: leaves through the rejected exit once papers are back
};

class Immigrant : public engine::Behaviour {
public:
    static constexpr float WALK_SPEED = 1.5f;  // scene units per second
    static constexpr float STOP_SPEED = 0.0f;

    engine::Ref<engine::NavMeshAgent> myAgent;
    ImmigrandEnum myEnum = ImmigrandEnum::Ranked;
    engine::ObjectRef queryPos;             // the standing spot in front of the window
    engine::ObjectRef queryAccessPosition;  // end of the approved exit, into the country
    engine::ObjectRef queryRejectPosition;  // end of the rejected exit, back
    engine::Ref<engine::Animator> anim;
    engine::ObjectRef queryLookPos;  // the point faced while standing at the window
    float queryPosDistance = 0;      // straight-line distances, units, updated every frame
    float speed = STOP_SPEED;        // requested walking speed, WALK_SPEED or STOP_SPEED
    bool end = false;                // finished at the window and freed it
    engine::Ref<Papers> papers;      // the Papers of this object, taken at set-up
    bool access = false;             // expected outcome: true = must be approved
    bool goTime = false;             // every document handed over has come back (Papers sets it)
    float accesPositionDistance = 0;
    float rejectPositionDistance = 0;
    engine::Ref<Dialog> dialog;
    engine::Ref<ImmigrantManager> immigrantManager;
    bool dropedDocuments = false;  // papers laid out on the desk, dialogue not yet cleaned

    static void describe(engine::TypeBuilder<Immigrant>& t);

    void SetEnumAccess() { myEnum = ImmigrandEnum::Access; }
    void SetEnumReject() { myEnum = ImmigrandEnum::Reject; }
    // Called by the "took" gesture's animation, and by the queue to lay the papers out again.
    void SpawnPapers();
    // Timed step, 1 s after arriving at the window: the hand-over gesture.
    void TookItem();
    // Timed step, 3 s after starting to walk off: judges the decision and frees the window.
    // Runs its effects once; later calls do nothing.
    void NextImmigrantOpen();

protected:
    void Awake() override;
    void Update() override;

private:
    void stepAtWindow();
    // Walks to `exit`; true when the person has reached it and was removed.
    bool walkOff(const engine::ObjectRef& exit, float distance);
    void startWalkingOff();
    // The approved person's extras: the farmer's gift on the desk, the spy's count.
    void leaveApproved();
    void walkTo(const engine::ObjectRef& target);
};

}  // namespace game

ENGINE_ENUM_NAMES(game::ImmigrandEnum, "Ranked", "Query", "Access", "Reject");
