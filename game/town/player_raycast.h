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
// Components of other folders are reached by their declared names, so that this folder builds
// without them and the scene file ties them together:
//   - the calls into the night, the bus and the wagering tables are events bound in the scene:
//     sleepManager -> SleepManager.Sleep, busPanel -> BusPanel.OpenPanel,
//     gamblingHeadsOrTails -> GamblingHeadsOrTails.PlayHeadsOrTails,
//     horseRacing -> HorseRacing.OpenHorseRacingPanel;
//   - the values read and written are fields found by type name (bound_component.h): the
//     SleepPanel's sickness counters on `sleepPanel`, the RearWheelDrive's fuel and fuelCount on
//     `carRoot`, a hit car door's EnterCarScript.enterCarAnim (its bool "enter"), and the
//     scene's GameTips, whose setTipsIndex(1) is called when the letter is opened.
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
    engine::Event sleepManager;               // starts the night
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
    engine::Event gamblingHeadsOrTails;              // opens the heads-or-tails table
    engine::Event horseRacing;                       // opens the horse-race panel
    engine::Event busPanel;                          // opens the bus panel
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
    void handOver(const LocalizedText& label, const LocalizedText& hint, const engine::Event& open);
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
