#include "game/immigrants/immigrant.h"

#include "engine/engine.h"
#include "game/immigrants/dialog.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/immigrants/markers.h"
#include "game/immigrants/papers.h"
#include "game/progress/audio_manager.h"
#include "game/progress/progress_keys.h"

namespace game {

namespace {
// How close counts as "there", at the window and at the exits, in units.
constexpr float kArrivalDistance = 0.5f;
// Delays of the timed steps, in seconds.
constexpr float kTookItemDelay = 1.0f;
constexpr float kJudgeDelay = 3.0f;

// A missing target leaves the previous distance in place.
float distanceTo(const engine::ObjectRef& target, engine::Vec3 from, float previous) {
    const engine::GameObject* o = target.get();
    return o ? engine::distance(o->transform().position(), from) : previous;
}
}  // namespace

void Immigrant::describe(engine::TypeBuilder<Immigrant>& t) {
    t.field("myAgent", &Immigrant::myAgent);
    t.field("myEnum", &Immigrant::myEnum);
    t.field("queryPos", &Immigrant::queryPos);
    t.field("queryAccessPosition", &Immigrant::queryAccessPosition);
    t.field("queryRejectPosition", &Immigrant::queryRejectPosition);
    t.field("anim", &Immigrant::anim);
    t.field("queryLookPos", &Immigrant::queryLookPos);
    t.field("queryPosDistance", &Immigrant::queryPosDistance);
    t.field("speed", &Immigrant::speed);
    t.field("end", &Immigrant::end);
    t.field("papers", &Immigrant::papers);
    t.field("access", &Immigrant::access);
    t.field("goTime", &Immigrant::goTime);
    t.field("accesPositionDistance", &Immigrant::accesPositionDistance);
    t.field("rejectPositionDistance", &Immigrant::rejectPositionDistance);
    t.field("dialog", &Immigrant::dialog);
    t.field("immigrantManager", &Immigrant::immigrantManager);
    t.field("dropedDocuments", &Immigrant::dropedDocuments);
    t.method("SetEnumAccess", &Immigrant::SetEnumAccess);
    t.method("SetEnumReject", &Immigrant::SetEnumReject);
    t.method("SpawnPapers", &Immigrant::SpawnPapers);
    t.method("TookItem", &Immigrant::TookItem);
    t.method("NextImmigrantOpen", &Immigrant::NextImmigrantOpen);
}
ENGINE_COMPONENT(Immigrant);

// Awake is the set-up: it runs when the person is first shown, which may be the very moment
// the queue calls it, so the call's Query must not be overwritten later by a Start.
void Immigrant::Awake() {
    myEnum = ImmigrandEnum::Ranked;
    papers = getComponent<Papers>();
}

void Immigrant::Update() {
    if (engine::NavMeshAgent* agent = myAgent.get()) agent->speed = speed;
    const engine::Vec3 here = transform().position();
    queryPosDistance = distanceTo(queryPos, here, queryPosDistance);
    accesPositionDistance = distanceTo(queryAccessPosition, here, accesPositionDistance);
    rejectPositionDistance = distanceTo(queryRejectPosition, here, rejectPositionDistance);

    if (anim) {
        if (speed == WALK_SPEED) anim->setBool("walk", true);
        if (speed == STOP_SPEED) anim->setBool("walk", false);
    }

    switch (myEnum) {
        case ImmigrandEnum::Ranked:
            break;
        case ImmigrandEnum::Query:
            stepAtWindow();
            break;
        case ImmigrandEnum::Access:
            if (!goTime) break;
            if (speed != WALK_SPEED) {
                startWalkingOff();
                leaveApproved();
            }
            walkOff(queryAccessPosition, accesPositionDistance);
            break;
        case ImmigrandEnum::Reject:
            if (!goTime) break;
            if (speed != WALK_SPEED) startWalkingOff();
            walkOff(queryRejectPosition, rejectPositionDistance);
            break;
    }
}

void Immigrant::stepAtWindow() {
    const engine::GameObject* spot = queryPos.get();
    if (!spot) return;
    if (queryPosDistance > kArrivalDistance) {
        walkTo(queryPos);
        speed = WALK_SPEED;
        return;
    }
    if (speed != STOP_SPEED) {
        speed = STOP_SPEED;
        invoke("TookItem", kTookItemDelay);
        if (Dialog* ownDialog = getComponent<Dialog>()) ownDialog->DialogStart();
    }
    // Turn about the vertical axis only: look at the point at the person's own height.
    if (const engine::GameObject* look = queryLookPos.get()) {
        const engine::Vec3 target = look->transform().position();
        transform().lookAt({target.x, transform().position().y, target.z});
    }
}

void Immigrant::startWalkingOff() {
    speed = WALK_SPEED;
    invoke("NextImmigrantOpen", kJudgeDelay);
}

void Immigrant::leaveApproved() {
    if (AccessPrizesFarmer* farmer = getComponent<AccessPrizesFarmer>()) {
        AudioManager::request(&AudioManager::dropPassport, 0.6f, 0.3f);
        if (engine::GameObject* prize = farmer->prizes.get()) {
            prize->setActive(true);
            const Papers* ownPapers = papers.get();
            if (const engine::GameObject* spot =
                    ownPapers ? ownPapers->papersSpawnPoint.get() : nullptr)
                prize->transform().setPosition(spot->transform().position());
        }
    }
    // A missing "endgamescp" counts as 0; three spies let through reach the spy ending.
    if (getComponent<SpyMan>()) progress::countSpyLetThrough(store());
}

bool Immigrant::walkOff(const engine::ObjectRef& exit, float distance) {
    if (!exit) return false;
    walkTo(exit);
    if (distance >= kArrivalDistance) return false;
    // An exit placed closer than 3 s of walking would remove the person before its judgement
    // and leave the window blocked for good; judge now instead (a no-op once it has run).
    cancelInvoke("NextImmigrantOpen");
    NextImmigrantOpen();
    engine().destroy(&gameObject());
    return true;
}

void Immigrant::walkTo(const engine::ObjectRef& target) {
    engine::NavMeshAgent* agent = myAgent.get();
    const engine::GameObject* o = target.get();
    if (!agent || !o) return;
    // Asking again for the same point would make the agent plan its path anew every frame.
    const engine::Vec3 point = o->transform().position();
    if (agent->destination() != point) agent->setDestination(point);
}

void Immigrant::SpawnPapers() {
    if (Papers* own = papers.get()) own->PapersSpawn();
    AudioManager::request(&AudioManager::dropPassport, 0.6f, 0.3f);
    dropedDocuments = true;
}

void Immigrant::TookItem() {
    if (anim) anim->setTrigger("took");
}

void Immigrant::NextImmigrantOpen() {
    if (dropedDocuments) {
        dropedDocuments = false;
        if (dialog) dialog->CleanDialog();
    }
    const bool wrong =
        (access && myEnum == ImmigrandEnum::Reject) || (!access && myEnum == ImmigrandEnum::Access);
    ImmigrantManager* manager = immigrantManager.get();
    if (end) return;
    if (wrong && manager) manager->PENALTY();
    end = true;
    if (manager) manager->_next = true;
}

}  // namespace game
