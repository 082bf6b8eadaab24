// The world ray: what the walking player looks at in the house and the town, and what the
// interact button ("keye", shown as E) does with it.
//
// Every frame it casts a ray of at most 2.5 units from the player's camera. By the tag and the
// components of the object hit it writes the info label under the crosshair, picks the crosshair
// image, shows the hand icon and the family status line, raises the hint pop-up (Tooltip) and,
// on the interact button, acts: opens and closes doors and drawers, buys medicine and gasoline,
// gives medicine to a sick family member, opens the newspaper and the letter, and hands the bed,
// the bus, the wagering tables and the car over to their own components. The work desk is not
// handled here: the work shift reads `hit` itself.
//
// The ray's result, `hit`, is the walking player's shared pointer: the hint pop-up, the pointer
// markers, the car door and the work shift read it in the same frame.
//
// Components of other folders (the night, the car, the bus, the wagering tables, the context
// tips) are held as the objects that carry them and reached through their declared names
// (bound_component.h); the scene binds them:
//   sleepManager -> SleepManager.Sleep()      sleepPanel -> SleepPanel.*SickPoint
//   carRoot -> RearWheelDrive.fuel/fuelCount  busPanel -> BusPanel.OpenPanel()
//   gamblingHeadsOrTails -> GamblingHeadsOrTails.PlayHeadsOrTails()
//   horseRacing -> HorseRacing.OpenHorseRacingPanel()
//   the first GameTips of the scene -> GameTips.setTipsIndex(1)
//   a hit object's EnterCarScript -> its enterCarAnim's bool "enter"
// Everything referenced belongs to the scene.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/physics_scene.h"
#include "engine/type_registry.h"

namespace engine {
class Camera;
class Image;
class Text;
}  // namespace engine

namespace game {

class FirstPersonController;
class ImmigrantManager;
class WorkDeskManager;
struct LocalizedText;

class PlayerRaycast : public engine::Behaviour {
public:
    static constexpr float kRayLength = 2.5f;       // scene units
    static constexpr float kCurePotionSeconds = 2;  // the medicine indicator stays this long
    static constexpr int kSickFrom = 11;            // a sickness counter from here needs medicine
    static constexpr float kFullTankFrom = 90;      // fuel at or above this: no gas is sold
    static constexpr float kFilledFuel = 100;

    engine::Ref<engine::Camera> myCam;  // the ray starts at its position, along its forward
    // This frame's ray; no object when nothing was hit.
    engine::RaycastHit hit;
    int layer_mask = -1;                      // bits of object layers the ray hits; -1: all
    engine::Ref<engine::Text> generalInfo;    // the info label under the crosshair
    engine::Ref<engine::Image> crosshair;     // the crosshair; its picture is set every frame
    std::string crosshairNormal, crosshair2;  // image assets: plain; over a usable object
    engine::ObjectRef sleepManager;           // carries the SleepManager
    engine::ObjectRef curepotion;             // the medicine indicator; a Text among its children
    engine::ObjectRef sleepPanel;             // carries the SleepPanel with the sickness counters
    engine::ObjectRef newspaperPanel, letterPanel;
    engine::ObjectRef handIcon;                      // the hand near the crosshair
    engine::Ref<FirstPersonController> playerMotor;  // held still while a panel is read
    int medicineCount = 0;                           // bottles carried; not stored
    int medicineValue = 10;                          // grevne per bottle
    int gasolinaValue = 14;                          // grevne per can
    engine::Ref<engine::Text> familySitutationText;  // the family status line
    engine::ObjectRef giveMedicineIcon, healthIcon;  // icons of the status line
    engine::ObjectRef carRoot;                       // carries the car's RearWheelDrive
    engine::ObjectRef gamblingHeadsOrTails, horseRacing, busPanel;
    engine::Ref<ImmigrantManager> immigrantManager;  // found when the scene starts: dayEnd
    bool doorDelay = true;  // doors and drawers may be operated; one flag for all of them
    engine::Ref<WorkDeskManager> workDeskManager;  // isWork

    // Timed steps.
    void DoorDelayOpener() { doorDelay = true; }
    void CloseCurePotion();

    static void describe(engine::TypeBuilder<PlayerRaycast>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void nothingHit();
    void infoAndCrosshair(const engine::GameObject& target);
    void handleTag(engine::GameObject& target);
    void door(engine::GameObject& target);
    void bed();
    void medicine(engine::GameObject& target);
    void gasoline(engine::GameObject& target);
    void handOver(const LocalizedText& label, const LocalizedText& hint,
                  const engine::ObjectRef& owner, const char* typeName, const char* method);
    void bus();
    void newspaper();
    void letter();
    void handIconFor(const engine::GameObject& target);
    void familyMember(const engine::GameObject& target);

    bool interactPressed() const;
    // Writes the label in the player's language; with no language set it is left as it was.
    void label(const LocalizedText& texts);
    void clearLabel();
    // Raises the hint pop-up in the player's language; with no language set no hint is raised.
    void hint(const LocalizedText& texts);
    void setCrosshair(const std::string& image);
    void showCurePotion();
    void holdPlayer();
    int money() const;
};

}  // namespace game
