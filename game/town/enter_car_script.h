// Getting into and out of the car, the key and the ignition, and the car's own sounds.
//
// Lives on the car door (a collider the world ray can hit, named like this object). Walking up
// and pressing the interact button ("keye") plays the 5.2-second getting-in animation through
// `animCamera`; seated, the player turns the key ("ignation": 35 % of the attempts start the
// engine, 2 s each), drives (RearWheelDrive, SimpleCarController) and gets out with "exitcar"
// (the engine is stopped first), after which the player stands at `doorExitPoint`. Z shows and
// hides the driving controls' help.
//
// The interstitial ad of the ad bridge is asked for by its declared names (ad_requests.h).
// Everything referenced belongs to the scene.
#pragma once

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/behaviour.h"
#include "engine/physics_components.h"
#include "engine/render.h"
#include "engine/routine.h"
#include "engine/type_registry.h"

namespace game {

class FirstPersonController;
class PlayerRaycast;
class RearWheelDrive;

class EnterCarScript : public engine::Behaviour {
public:
    // Length of the getting-in and getting-out animations, seconds.
    static constexpr float kAnimationSeconds = 5.2f;
    // A start attempt lasts this long; it succeeds when the draw is above kStartChance.
    static constexpr float kStartSeconds = 2;
    static constexpr float kStartChance = 0.65f;
    // An interstitial is asked for on getting in at most once per this many seconds.
    static constexpr float kAdsInterval = 40;
    static constexpr float kAdsCounterLimit = 41;

    engine::Ref<engine::Animator> enterCarAnim;                 // bool "enter"
    engine::Ref<engine::Camera> playerCamera;                   // the walking view
    engine::Ref<engine::Camera> carCamera;                      // the driving view; off at start
    engine::Ref<engine::AudioListener> carCameraAudioListener;  // off at start
    engine::ObjectRef animCamera;       // the view during the animations; hidden at start
    engine::Ref<RearWheelDrive> drive;  // found at start when not set
    engine::Ref<FirstPersonController> playerMotor;  // found at start when not set
    engine::Ref<engine::CharacterCollider> playerCharacterController;
    engine::Ref<engine::Collider> playerCapsuleCollider;
    engine::ObjectRef playerHand;
    engine::Ref<engine::AudioSource> playerAudioSource;
    engine::ObjectRef player;                           // put at doorExitPoint on getting out
    engine::ObjectRef doorExitPoint;                    // where the player stands after getting out
    engine::Ref<engine::AudioSource> mySource;          // the one-shot car sounds
    engine::Ref<engine::AudioSource> lowTruckStartSFX;  // the running engine; on while it runs
    engine::AudioClip openDoor, closeDoor, carStart, carFail, carStop, carKey, carKey1, handbrake,
        handbrakeRelease;
    bool accessCar = false;  // got in with the interact button; needed for getting out
    bool tryStart = true;    // a start attempt may begin
    // Triggers "start", "end", "nostart", "exit", "exit2", "reset".
    engine::Ref<engine::Animator> carKeyAnimator;
    engine::ObjectRef carkeyHand;
    bool isEnter = false;                  // the player sits in the car
    engine::Ref<PlayerRaycast> playerRay;  // the world ray (its `hit`); found at start when not set
    bool march = false;                    // seated and allowed to start the engine
    engine::Ref<engine::MeshRenderer> outline;  // the door's highlight; kept off
    engine::ObjectRef carControlTips;           // the driving controls' help
    engine::ObjectRef handIcon, movementJoystick;
    engine::ObjectRef ignationIcon;  // hidden once the engine runs
    float adsCounter = 45;           // seconds since the last ad on getting in, up to 41

    static void describe(engine::TypeBuilder<EnterCarScript>& t);

    // Gets in from outside; from inside stops the engine (if it runs) and gets out.
    void Interact();
    void EnterCompleted();
    void ExitMethod();
    void ExitCompleted();
    // One start attempt (2 s), as a routine.
    void TRYSTART();
    void OpenKeyHandSetActiveAndAnimator();
    void carkeySFX();   // the key goes in
    void CarKeySFX();   // the key turned back
    void CarStopSFX();  // the engine stops
    // 1: the handbrake is pulled, 2: released; other kinds play nothing.
    void HandbrakeSFX(int kind);
    void OpenDoor();
    void CloseDoor();

protected:
    void Start() override;
    void Update() override;

private:
    bool doorAimedAt() const;
    void playerPhysics(bool on);
    void playOnSource(const engine::AudioClip& clip, float volume);
    engine::Routine startAttempt();
    engine::Routine turnKeyBack();

    engine::RoutineId startRoutine_ = 0;  // the start attempt under way, or 0
};

}  // namespace game
