// The work shift: switching the player between walking the world and working at the desk.
//
// Looking at the desk (an object tagged "table") and pressing "keye" seats the player: the
// screen fades, the walking player and its controls are hidden, the seated officer, the desk
// camera (with PlayerDeskController) and the desk's controls are shown, the day's pay is fixed
// and the window curtain closes. The player gets up with "home" only once the queue has released
// them (`youCanExit`, set by ImmigrantManager) and the desk computer is shut; getting up pays
// `salary` into "money" and hands the view back to the walking player.
//
// Timeline from the "keye" press: the fade darkens at 0, the desk view at 1 s, the fade lifts
// at 2 s, the curtain closes at 3 s with the computer remark at 4.5 s. From the "home" press:
// the walking view at 1 s, the coin sound and the fade lifting at 2 s.
//
// Every referenced object and component belongs to the scene; a missing one is skipped. The
// parts of the game not built into this class (the world hint pop-up, the game tips, the bus,
// the money display, the interstitial advert) are reached through event fields bound in the
// scene file.
#pragma once

#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/physics_scene.h"
#include "engine/routine.h"
#include "engine/type_registry.h"

namespace engine {
class Animator;
class Camera;
class Image;
class MeshRenderer;
}  // namespace engine

namespace game {

class Computer;
class Crosshair;
class ImmigrantManager;
class PlayerDeskController;
class PlayerRaycast;

class WorkDeskManager : public engine::Behaviour {
public:
    static constexpr float kSeatSeconds = 1;       // press to the switch of the view
    static constexpr float kFadeSeconds = 1;       // the switch to the fade lifting
    static constexpr float kCurtainSeconds = 2;    // the desk view to the curtain closing
    static constexpr float kRemarkSeconds = 1.5f;  // the curtain to the computer remark
    static constexpr float kCoinSeconds = 2;       // "home" to the coin sound
    static constexpr float kFaderHideSeconds = 1;  // fade lifted to its object hidden
    static constexpr float kMoneyShowSeconds = 0.3f;

    engine::ObjectRef civilMan;          // the seated officer; shown while working
    engine::ObjectRef playerMotor;       // the walking player; hidden while working
    engine::ObjectRef deskCanvas;        // the desk's controls; shown while working
    engine::ObjectRef playerDeskCamera;  // the desk view, carrying the PlayerDeskController
    engine::ObjectRef generalInfoText;   // the walking info label; hidden while working
    engine::Ref<engine::MeshRenderer> tableOutline;  // the desk's highlight; off from work on
    engine::Ref<PlayerRaycast> playerRay;   // the world ray: its hit tells what the player looks at
    engine::Ref<engine::Image> crosshair;   // the screen crosshair
    engine::Ref<Crosshair> tableCrosshair;  // the desk's pointer marker; off while working
    std::string crosshairNormal;            // the crosshair picture used while working
    // Full-screen fade: bool "on" darkens. Its object is hidden while no fade runs.
    engine::Ref<engine::Animator> fader;
    engine::Ref<engine::Animator> curtainAnimator;  // the window curtain: bool "open"
    engine::ObjectRef wantedExeButton;              // shown from day section 2 on
    engine::ObjectRef handIcon, hand2Icon;          // the hand hint icons
    bool isWork = false;                            // the player sits at the desk
    bool youCanExit = false;  // the day's queue is done; set by the queue, cleared on getting up
    engine::Ref<ImmigrantManager> immigrantManager;  // found when the scene starts
    int salary = 0;  // the current day's pay, set on sitting down; the night shows it
    engine::ObjectRef timetoGoHomeTips;    // "you may go home"; shown while the player may leave
    engine::ObjectRef checkComputerClose;  // "shut the computer"; see Update
    engine::Ref<Computer> computer;
    engine::Ref<PlayerDeskController> playerDeskController;
    engine::ObjectRef hudNavigationCanvas, moveJoystick;  // the walking controls
    // The walking hint that names the way to work, carrying a Text: shown while the player walks
    // (the walking player shown), the letter is signed and today's queue is not done.
    engine::ObjectRef goToWorkTips;

    // Calls out to the parts of the game this class does not hold:
    engine::Event showTooltip;          // the world hint pop-up; called with the hint's text
    engine::Event setTipsIndex;         // the game tips; called with the tip's index, 2
    engine::Event busIsJob;             // the bus now stands at the workplace
    engine::Event openMoneyNoTab;       // shows the money display briefly
    engine::Event requestInterstitial;  // an interstitial advert, when ads are shown

    // The day's pay for a day section; a section without a listed pay keeps `current`.
    static int salaryFor(int section, int current);

    // Timed steps.
    void EnterWork();
    void ExitWork();
    void faderclose();
    void CurtainClsoe();
    // Hides the second hand icon; for outside callers.
    void CloseHAndIcon();

    static void describe(engine::TypeBuilder<WorkDeskManager>& t);

protected:
    void Start() override;
    void Update() override;

private:
    bool looksAtTable() const;
    void sitDown();
    void getUp();
    bool computerShowing() const;
    void showWayToWork();
    engine::Routine liftFade();

    bool seatedStart_ = false;  // the scene started seated; the pay is not fixed yet
};

// On the window curtain: its animation calls CurtainSFX to play the curtain's sound.
class Curtain : public engine::Behaviour {
public:
    void CurtainSFX();

    static void describe(engine::TypeBuilder<Curtain>& t) {
        t.method("CurtainSFX", &Curtain::CurtainSFX);
    }
};

}  // namespace game
