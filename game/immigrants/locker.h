// The gun locker at the desk: its door, the ammunition box inside, the sniper rifle with its
// scope view, the single bullet and the shot.
//
// Works only while the player sits at the desk. What the officer points at comes from the
// desk ray (PlayerDeskController::hit): the locker door opens with the gun key in hand (and
// closes without it), the ammunition box opens only once the alarm has cleared the locker
// (`gunAccess`), and "hand" on the rifle takes it up into the scope view. While aiming, this
// component's own ray from `cam` (100 units) finds bullets to load and the runner to hit;
// "shot" fires, "quit" puts the rifle back.
//
// Every referenced object and component belongs to the scene; a missing one is skipped.
#pragma once

#include "engine/behaviour.h"
#include "engine/physics_scene.h"
#include "engine/routine.h"
#include "engine/type_registry.h"

namespace engine {
class Animator;
class Camera;
}  // namespace engine

namespace game {

class ItemInfo;
class PlayerDeskController;
class WorkDeskManager;
struct LocalizedText;

class Locker : public engine::Behaviour {
public:
    static constexpr float kAimRayLength = 100;            // units
    static constexpr float kKeyedDoorSeconds = 0.8f;       // lock after a keyed open or close
    static constexpr float kTriggerResetSeconds = 0.3f;    // the shot to the scope's rest
    static constexpr float kShotRecoverySeconds = 0.633f;  // then to the next shot
    // The shot's three recoil animations: "shot1" below the first bound, "shot2" strictly
    // between the two, "shot3" otherwise.
    static constexpr float kShot1Below = 0.33f, kShot2Below = 0.66f;

    engine::Ref<PlayerDeskController> playerDeskController;
    engine::Ref<engine::Animator> lockerAnim;  // the door: bool "open", trigger "cantopen"
    engine::Ref<ItemInfo> itemInfo;            // the door's pointer label
    bool lockerOpenDelay = false;              // kKeyedDoorSeconds lock after a keyed open/close
    // The scope view; its object is shown while aiming. Triggers "shot1", "shot2", "shot3".
    engine::Ref<engine::Animator> sniperScope;
    bool _shot = true;  // a shot may be fired
    // The rifle in the locker, the desk hand and the desk crosshair; hidden while aiming.
    engine::ObjectRef sniperRifle, hand, canvasCrosshair;
    engine::RaycastHit hit;           // what the aiming ray hits this frame
    engine::Ref<engine::Camera> cam;  // the aiming camera: the ray starts there, along forward
    bool gunAccess = false;           // the ammunition box may be opened; set by the alarm
    // The ammunition box: bool "open", trigger "locked"; an ItemInfo among its children is its
    // pointer label.
    engine::Ref<engine::Animator> ammobox;
    int ammo = 0;                                  // bullets loaded, 0 or 1
    engine::Ref<WorkDeskManager> workDeskManager;  // found when the scene starts

    // Puts the rifle back: hides the scope, shows rifle, hand and crosshair, closes the tips.
    void CloseSniperScope();
    // Timed step: the keyed door may be used again.
    void lockeropendelayfalser() { lockerOpenDelay = false; }
    // Fires: the recoil picked by a random value, the runner hit if aimed at, the sound.
    void Shot();

    // The recoil trigger for the random value `r` in [0, 1].
    static const char* recoilFor(float r);

    static void describe(engine::TypeBuilder<Locker>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void touchAmmoBox();
    void touchRifle();
    void touchDoor();
    void aim();
    void putRifleBack();
    bool scopeShown() const;
    void tooltip(const LocalizedText& texts) const;
    engine::Routine shotRecovery();
};

}  // namespace game
