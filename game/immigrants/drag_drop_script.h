// The hand-over of desk objects to the immigrant at the window, by dragging. While the desk ray
// points at a draggable object (one carrying Move) the on-screen "drag" button is offered;
// holding it hangs the object at the hand, and letting go over the immigrant hands it over.
//
// Handing over the stamped passport fixes the decision the immigrant acts on (approved: Access,
// denied: Reject); an unstamped passport is refused with the officer's remark and falls on the
// desk. Every object given lowers the immigrant's count of papers still out. Any object that is
// not a passport sends a Spy visitor away and may start his quest; while a quest runs, every
// denied passport of its country pays a bonus of 5 money. Letting go anywhere else drops the
// object onto the desk.
//
// One per desk. The carried object belongs to the scene; a handed-over object is removed from
// the scene.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {
class Camera;
}

namespace game {

class PlayerDeskController;
class ImmigrantManager;
class Quests;

class DragDropScript : public engine::Behaviour {
public:
    static constexpr int kQuestBonus = 5;  // money per denied passport of a quest's country

    engine::Ref<engine::Camera> cam;                         // the desk view; nothing reads it
    engine::Ref<PlayerDeskController> playerDeskController;  // its ray tells what is pointed at
    std::string movingObjName;     // objName of the carried object; "" when nothing is carried
    engine::ObjectRef targetObj;   // the carried object, or none
    engine::ObjectRef handParent;  // where a carried object hangs
    engine::Ref<ImmigrantManager> immigrantManager;  // found when the scene starts
    engine::Ref<Quests> quests;
    engine::ObjectRef dragButton;  // the on-screen "drag" button, shown while dragBool is set
    bool dragBool = false;         // the drag button is offered
    bool dragged = false;          // a drag is in progress

    // Hands the carried object to the immigrant the desk ray points at.
    void GiveTargetObject();

    static void describe(engine::TypeBuilder<DragDropScript>& t);

protected:
    void Start() override;
    void Update() override;

private:
    engine::GameObject* pointed() const;
    void pickUp(engine::GameObject& object);
    void release();
    // Detaches the carried object so that it falls onto the desk.
    void letGo();
    // Removes the carried object from the scene.
    void handOver();
    void payQuestBonus(const std::string& country);
    void startQuest();
};

}  // namespace game
