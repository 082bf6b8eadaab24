// The officer's side of the inspection desk, on the desk camera object.
//
// Every frame it casts the desk ray from the view (at most 3 units), labels and hints what the
// ray points at, and carries out the hand actions: taking the approved or denied stamp and
// stamping a document or the table with it, taking the gun-locker key, taking up to two
// documents into the two hands and putting them down on the table, booting and entering the
// desk computer, picking up money, calling the next immigrant, and switching the supervision
// mode in which the held documents' fields can be compared.
//
// The ray's result, `hit`, is the desk's shared pointer: the papers, the hand-over, the
// tooltip and the gun locker read it in the same frame. Everything referenced below belongs to
// the scene; the controller creates stamp, key and mark objects from templates and leaves them
// to the scene (the marks are attached to what they were stamped on).
//
// The controller works only while its own camera (`myCam`) is active and enabled and the
// player sits at the desk (`WorkDeskManager::isWork`); the supervision toggle works always.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/physics_scene.h"
#include "engine/type_registry.h"

namespace engine {
class Animator;
class Camera;
class Text;
}  // namespace engine

namespace game {

class Stamp;
class Comparison;
class Computer;
class ImmigrantManager;
class WorkDeskManager;
class EscapeManager;
struct LocalizedText;

class PlayerDeskController : public engine::Behaviour {
public:
    static constexpr float kRayLength = 3;              // scene units
    static constexpr float kTakeSeconds = 1;            // stamp or key pick-up
    static constexpr float kTakenObjectSeconds = 0.5f;  // the picked object leaves the desk
    static constexpr float kStampPressSeconds = 0.6f;   // press to mark
    static constexpr float kStampCooldownSeconds = 1.4f;
    static constexpr float kBootSeconds = 18;    // boot screen
    static constexpr float kLoadingSeconds = 6;  // loading screen, then the desktop

    engine::Ref<engine::Camera> cam;  // its position and forward define the desk ray
    // This frame's desk ray; no object when it hit nothing. Keeps its last value while the
    // controller is inactive.
    engine::RaycastHit hit;
    int layer = -1;  // layer mask of the desk ray (bits of object layers); -1: all layers
    engine::Ref<engine::Text> deskInfoText;  // the info label of the pointed desk item

    // The in-hand models of the two stamps and the key.
    engine::ObjectRef approvedStamp, deniedStamp, gunKey;
    // The hand: triggers "take" and "stamp"; bools "approved", "denied", "gunkey".
    engine::Ref<engine::Animator> handAnim;
    std::string movingStampName;    // stamp in hand: "", "approved" or "denied"
    std::string movingHandObjName;  // other hand item: "" or "gunkey"
    bool stampDelay = false;        // stamping cooldown in progress
    engine::Ref<Stamp> stamp;       // the stamp being picked up
    // Where the dropped key reappears; a stamp goes back to its home (below) when it has one.
    engine::ObjectRef handDropPos;
    engine::Template approvedStampTemplate, deniedStampTemplate, gunKeyTemplate;
    engine::Template p_approved, p_denied;        // the stamp marks
    engine::ObjectRef takeItemPos, takeItemPos2;  // anchors of hand 1 and hand 2
    std::string movingObjName, movingObjName2;    // labels of the held documents; "" if empty
    engine::ObjectRef movingObj, movingObj2;      // the held documents, or none
    engine::Ref<Comparison> comparision;
    bool takedLimiter = false;         // a stamp or key pick-up is in progress
    engine::ObjectRef sniperScope;     // while shown nothing but money and "next" can be taken
    engine::ObjectRef deskCamera;      // the desk view: carries this controller and myCam
    engine::ObjectRef computerCamera;  // the computer close-up view
    engine::ObjectRef computer;        // carries an ItemInfo; its children hold the Computer
    engine::Ref<ImmigrantManager> immigrantManager;
    engine::Ref<WorkDeskManager> workDeskManager;
    engine::Ref<EscapeManager> escapeManager;
    engine::Ref<engine::Camera> myCam;  // this object's camera, taken when the scene starts
    engine::ObjectRef bootScreen, xpLoadingScreen, computerUIscreen;
    engine::ObjectRef approvedStampPos, deniedStampPos;  // home places of the stamps
    engine::ObjectRef _approvedStampPlaceHolder, _deniedStampPlaceHolder;  // stamps on the desk
    engine::ObjectRef hand2Icon;  // shown while the ray is on a desk item
    bool supervisionMode = false;
    engine::ObjectRef supervisionON, supervisionOFF;
    engine::ObjectRef touchpanel;  // the view-turning touch area; hidden in supervision mode

    // Drops the held stamp and key (with their sound); documents stay in the hands.
    void DropAllItems();
    // Puts both stamp objects lying on the desk back to their home places.
    void RestartStamp();
    // Drops the key if held, silently.
    void DropGunKey();

    // Timed steps.
    void TakeStamp();
    void TakeGunKey();
    void RemoveTaken();  // the picked object leaves the desk
    void Stamped();
    void StampDelay() { stampDelay = false; }
    void BootComputer();
    void OpenComputer();

    static void describe(engine::TypeBuilder<PlayerDeskController>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void toggleSupervision();
    void hover(engine::GameObject& target);
    void touchStamp(engine::GameObject& target);
    void touchComputer(engine::GameObject& target);
    void touchGunKey(engine::GameObject& target);
    void touchNext();
    void touchMoney(engine::GameObject& target);
    void touchDocument(engine::GameObject& target);
    void stampOnPress();
    void putDocumentDown();
    void releaseHandsTakenAway();
    // The drops of the hand items; `sound` plays the drop cue.
    void dropStamp(bool sound);
    void dropGunKey(bool sound);
    bool scopeShown() const;
    bool computerOn() const;
    // The Computer among the children of `computer`, or nullptr.
    Computer* desktopComputer() const;
    void tooltip(const LocalizedText& texts);
    // Removes the picked stamp or key object from the desk kTakenObjectSeconds after the pick.
    void pickFromDesk(engine::GameObject& target);

    // The picked stamp's name: its object is gone by the time TakeStamp reads it.
    std::string pickedStampName_;
    engine::ObjectRef takenFromDesk_;  // the stamp or key object on its way into the hand
};

}  // namespace game
