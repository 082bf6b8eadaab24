// STAND-INS for three components that later work replaces: the work shift (WorkDeskManager),
// the desk controller (PlayerDeskController) and the desk computer (Computer). Each holds only
// what the immigrant queue reads or calls, so that the queue can be built, placed in scenes and
// tested now. The real components take over these names, fields and methods; when one lands,
// its stand-in here is deleted.
#pragma once

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

// STAND-IN for the work shift: whether the player sits at the desk, and the queue's permission
// to leave it.
class WorkDeskManager : public engine::Behaviour {
public:
    bool isWork = false;      // the player sits at the desk
    bool youCanExit = false;  // the day's queue is done; set by the queue

    static void describe(engine::TypeBuilder<WorkDeskManager>& t) {
        t.field("isWork", &WorkDeskManager::isWork);
        t.field("youCanExit", &WorkDeskManager::youCanExit);
    }
};

// STAND-IN for the desk controller: the two hands, the object the desk ray points at, and the
// two resets the queue calls. The real desk casts its ray every frame, drops the held stamp and
// key and puts the stamps back; this one has no ray and no stamps, so `hit` is whatever was set
// and each reset is only noted in `calls` (in order), which shows that and when it was asked.
class PlayerDeskController : public engine::Behaviour {
public:
    struct Hit {
        engine::ObjectRef object;  // the object the desk ray hits, or none
    };
    Hit hit;
    engine::ObjectRef movingObj;   // the document in hand 1, or none
    engine::ObjectRef movingObj2;  // the document in hand 2, or none
    std::vector<std::string> calls;

    void DropAllItems() { calls.push_back("DropAllItems"); }
    void RestartStamp() { calls.push_back("RestartStamp"); }

    static void describe(engine::TypeBuilder<PlayerDeskController>& t) {
        t.field("movingObj", &PlayerDeskController::movingObj);
        t.field("movingObj2", &PlayerDeskController::movingObj2);
        t.method("DropAllItems", &PlayerDeskController::DropAllItems);
        t.method("RestartStamp", &PlayerDeskController::RestartStamp);
    }
};

// STAND-IN for the desk computer: the announcement objects the queue shows when the player
// sits down. All belong to the scene and start hidden.
class Computer : public engine::Behaviour {
public:
    engine::ObjectRef announcement1, announcement2, announcement3, announcement4, announcement5,
        announcement6;
    engine::ObjectRef notificationIcon;
    engine::ObjectRef diplomatButton;

    static void describe(engine::TypeBuilder<Computer>& t) {
        t.field("announcement1", &Computer::announcement1);
        t.field("announcement2", &Computer::announcement2);
        t.field("announcement3", &Computer::announcement3);
        t.field("announcement4", &Computer::announcement4);
        t.field("announcement5", &Computer::announcement5);
        t.field("announcement6", &Computer::announcement6);
        t.field("notificationIcon", &Computer::notificationIcon);
        t.field("diplomatButton", &Computer::diplomatButton);
    }
};

}  // namespace game
