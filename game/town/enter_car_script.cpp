/*
 * Carries the player between walking and driving as a chain of timed steps. Interact starts either
 * direction, chosen by isEnter: getting in leads to EnterCompleted, getting out to ExitMethod and
 * then ExitCompleted. isEnter changes only in the two Completed steps, so during an animation it
 * still holds the old state, and the walker's stuck flag together with accessCar keeps a second
 * key press from starting the chain again. While seated, TRYSTART runs a timed attempt that may
 * fail, and its outcome is shared with RearWheelDrive through carStart and ignition.
 */
#include "game/town/enter_car_script.h"

#include "engine/engine.h"
#include "game/immigrants/talk_panel.h"
#include "game/localization/localized_text.h"
#include "game/show_hide.h"
#include "game/town/ad_requests.h"
#include "game/town/first_person_controller.h"
#include "game/town/player_raycast.h"
#include "game/town/rear_wheel_drive.h"
#include "game/town/tooltip.h"

namespace game {

namespace {

// The key animator's triggers that ExitCompleted clears before it sets "reset".
constexpr const char* kKeyTriggers[] = {"end", "exit", "enter", "nostart", "exit2"};

// Switches the component alone and leaves its object active, unlike setShown; an absent component
// is skipped.
template <class C>
void enable(const engine::Ref<C>& component, bool on) {
    if (C* c = component.get()) c->setEnabled(on);
}

void keyTrigger(const engine::Ref<engine::Animator>& animator, const char* trigger) {
    if (engine::Animator* a = animator.get()) a->setTrigger(trigger);
}

}  // namespace

void EnterCarScript::describe(engine::TypeBuilder<EnterCarScript>& t) {
    t.field("enterCarAnim", &EnterCarScript::enterCarAnim);
    t.field("playerCamera", &EnterCarScript::playerCamera);
    t.field("carCamera", &EnterCarScript::carCamera);
    t.field("carCameraAudioListener", &EnterCarScript::carCameraAudioListener);
    t.field("animCamera", &EnterCarScript::animCamera);
    t.field("drive", &EnterCarScript::drive);
    t.field("playerMotor", &EnterCarScript::playerMotor);
    t.field("playerCharacterController", &EnterCarScript::playerCharacterController);
    t.field("playerCapsuleCollider", &EnterCarScript::playerCapsuleCollider);
    t.field("playerHand", &EnterCarScript::playerHand);
    t.field("playerAudioSource", &EnterCarScript::playerAudioSource);
    t.field("player", &EnterCarScript::player);
    t.field("doorExitPoint", &EnterCarScript::doorExitPoint);
    t.field("mySource", &EnterCarScript::mySource);
    t.field("lowTruckStartSFX", &EnterCarScript::lowTruckStartSFX);
    t.field("openDoor", &EnterCarScript::openDoor);
    t.field("closeDoor", &EnterCarScript::closeDoor);
    t.field("carStart", &EnterCarScript::carStart);
    t.field("carFail", &EnterCarScript::carFail);
    t.field("carStop", &EnterCarScript::carStop);
    t.field("carKey", &EnterCarScript::carKey);
    t.field("carKey1", &EnterCarScript::carKey1);
    t.field("handbrake", &EnterCarScript::handbrake);
    t.field("handbrakeRelease", &EnterCarScript::handbrakeRelease);
    t.field("accessCar", &EnterCarScript::accessCar);
    t.field("tryStart", &EnterCarScript::tryStart);
    t.field("carKeyAnimator", &EnterCarScript::carKeyAnimator);
    t.field("carkeyHand", &EnterCarScript::carkeyHand);
    t.field("isEnter", &EnterCarScript::isEnter);
    t.field("playerRay", &EnterCarScript::playerRay);
    t.field("march", &EnterCarScript::march);
    t.field("outline", &EnterCarScript::outline);
    t.field("carControlTips", &EnterCarScript::carControlTips);
    t.field("handIcon", &EnterCarScript::handIcon);
    t.field("movementJoystick", &EnterCarScript::movementJoystick);
    t.field("ignationIcon", &EnterCarScript::ignationIcon);
    t.field("adsCounter", &EnterCarScript::adsCounter);
    t.method("Interact", &EnterCarScript::Interact);
    // The delayed calls in this class name their targets as text, so these strings must match the
    // ones given to invoke. carkeySFX and CarKeySFX below differ only in case and are separate
    // methods.
    t.method("EnterCompleted", &EnterCarScript::EnterCompleted);
    t.method("ExitMethod", &EnterCarScript::ExitMethod);
    t.method("ExitCompleted", &EnterCarScript::ExitCompleted);
    t.method("TRYSTART", &EnterCarScript::TRYSTART);
    t.method("OpenKeyHandSetActiveAndAnimator", &EnterCarScript::OpenKeyHandSetActiveAndAnimator);
    t.method("carkeySFX", &EnterCarScript::carkeySFX);
    t.method("CarKeySFX", &EnterCarScript::CarKeySFX);
    t.method("CarStopSFX", &EnterCarScript::CarStopSFX);
    t.method("HandbrakeSFX", &EnterCarScript::HandbrakeSFX);
    t.method("OpenDoor", &EnterCarScript::OpenDoor);
    t.method("CloseDoor", &EnterCarScript::CloseDoor);
}
ENGINE_COMPONENT(EnterCarScript);

// References set in the scene win; only empty ones are searched for. The walker has to be settled
// first, because its object supplies the remaining parts.
void EnterCarScript::Start() {
    if (!drive) drive = engine().findObjectOfType<RearWheelDrive>(true);
    if (!playerMotor) playerMotor = engine().findObjectOfType<FirstPersonController>(true);
    if (!playerRay) playerRay = engine().findObjectOfType<PlayerRaycast>(true);
    // The walking player's parts default to those of the player found, so the car needs no
    // paths into the player's area.
    FirstPersonController* walker = playerMotor.get();
    // Without a walker the parts keep what the scene gave them, and later steps skip the empty
    // ones.
    if (!walker) return;
    engine::GameObject& body = walker->gameObject();
    if (!player) player = &body;
    if (!playerCharacterController)
        playerCharacterController = body.getComponent<engine::CharacterCollider>();
    if (!playerCapsuleCollider) playerCapsuleCollider = body.getComponent<engine::Collider>();
    if (!playerAudioSource) playerAudioSource = body.getComponent<engine::AudioSource>();
    // Searched for among the children too, unlike the other parts, which must sit on the walker's
    // own object.
    if (!playerCamera) playerCamera = body.getComponentInChildren<engine::Camera>(true);
}

// Compares names and not identity, so any hit object that shares this object's name counts as the
// door.
bool EnterCarScript::doorAimedAt() const {
    const PlayerRaycast* ray = playerRay.get();
    const engine::Collider* hit = ray ? ray->hit.collider.get() : nullptr;
    return hit && hit->gameObject().name() == gameObject().name();
}

void EnterCarScript::Update() {
    engine::Input& input = engine().input();
    // Stops counting once the limit is reached, so the value cannot grow for the whole session;
    // EnterCompleted compares it with kAdsInterval and sets it back to 0.
    if (adsCounter < kAdsCounterLimit) adsCounter += engine().time().deltaTime;

    // Cleared on each update, so whatever lights the outline has to do so again every frame.
    if (outline) outline->outline = false;
    if (doorAimedAt()) {
        if (auto text = chooseLanguage(engine().store(),
                                       {.english = "Press E to enter car.",
                                        .simplifiedchinese = "按E进入汽车。",
                                        .russian = "Нажмите E, чтобы войти в машину.",
                                        .spanish = "Presiona E para entrar al auto.",
                                        .german = "Drücken Sie E, um das Auto zu betreten.",
                                        .portuguese = "Pressione E para entrar no carro.",
                                        .french = "Appuyez sur E pour entrer dans la voiture.",
                                        .turkish = "Arabaya girmek için E tuşuna basın."}))
            if (Tooltip* tooltip = Tooltip::Instance.get()) tooltip->ShowTooltip(*text);
        // stuck is true from the moment of getting in until ExitCompleted, so this key cannot call
        // Interact while the player is seated or an animation runs. It also blocks the door while
        // a panel such as the bus's holds the player.
        if (input.buttonDown("keye") && playerMotor && !playerMotor->stuck) {
            Interact();
            accessCar = true;
        }
    }

    // The keys below work only after EnterCompleted, although accessCar is already true while the
    // player is getting in.
    if (!isEnter) return;
    if (input.buttonDown("exitcar") && accessCar) {
        Interact();
        // isEnter stays true until ExitCompleted, so clearing accessCar is what makes a second
        // press do nothing. Clearing march likewise blocks a new engine start during the exit.
        accessCar = false;
        march = false;
    }
    if (input.buttonDown("ignation") && march && tryStart) {
        // Lowered before the attempt so that only one runs at a time. A failed attempt raises it
        // again, and so does ExitMethod; after a success it stays down until the player leaves the
        // car.
        tryStart = false;
        TRYSTART();
        keyTrigger(carKeyAnimator, "start");
    }
    if (input.keyDown(engine::Key::Z))
        if (engine::GameObject* tips = carControlTips.get()) tips->setActive(!tips->activeSelf());
}

// Switches the walker's colliders, hand and sound together: off when getting in starts, on again
// in ExitCompleted.
void EnterCarScript::playerPhysics(bool on) {
    enable(playerCharacterController, on);
    enable(playerCapsuleCollider, on);
    setShown(playerHand, on);
    enable(playerAudioSource, on);
}

// Only begins the change. Cameras, flags and positions follow in the delayed methods, whose waits
// are meant to match the animations.
void EnterCarScript::Interact() {
    RearWheelDrive* car = drive.get();
    if (!isEnter) {
        if (enterCarAnim) enterCarAnim->setBool("enter", true);
        enable(playerCamera, false);
        setShown(animCamera, true);
        invoke("EnterCompleted", kAnimationSeconds);
        if (playerMotor) playerMotor->stuck = true;
        playerPhysics(false);
        // ExitMethod makes the opposite call, RBKINEMATICTRUE, once the exit animation starts.
        if (car) car->RBKINEMATICFALSE();
        return;
    }
    // A start attempt still turning the key is called off: the engine must not come to life
    // once the player has left the car.
    if (startRoutine_) stopRoutine(startRoutine_);
    // Zero stands for no attempt under way. An attempt stopped here leaves tryStart false, and
    // ExitMethod puts that right for the next visit.
    startRoutine_ = 0;
    if (car && car->carStart) {
        keyTrigger(carKeyAnimator, "exit");
        startRoutine(turnKeyBack());
        // ignition is left alone, because turnKeyBack still has to read it a second from now.
        car->carStart = false;
        // Two seconds and not one, so that turnKeyBack can wait its second and start its sound
        // before the exit animation begins.
        invoke("ExitMethod", 2);
    } else {
        keyTrigger(carKeyAnimator, "exit2");
        invoke("ExitMethod", 1);
    }
}

// With the ignition on, the engine is shut down with its stop sound; otherwise only the key is
// heard.
engine::Routine EnterCarScript::turnKeyBack() {
    co_await engine::waitSeconds(1);
    if (drive && drive->ignition)
        CarStopSFX();
    else
        CarKeySFX();
}

// Swaps the animation camera for the car's camera and listener, then opens the controls by raising
// isEnter and march.
void EnterCarScript::EnterCompleted() {
    setShown(animCamera, false);
    enable(carCamera, true);
    enable(carCameraAudioListener, true);
    isEnter = true;
    march = true;
    OpenKeyHandSetActiveAndAnimator();
    if (drive) drive->launch = true;
    setShown(carControlTips, true);
    // The remark is spoken only when the draw is above 0.5, and it has no bearing on the start,
    // which startAttempt draws for itself.
    if (engine().random().value() > 0.5f)
        if (auto text = chooseLanguage(
                engine().store(), {.english = "This time I'll run on the first try",
                                   .simplifiedchinese = "这次我会第一次尝试",
                                   .russian = "На этот раз я бегу с первой попытки",
                                   .spanish = "Esta vez voy a correr en el primer intento.",
                                   .german = "Dieses Mal werde ich beim ersten Versuch laufen",
                                   .portuguese = "Desta vez eu vou correr na primeira tentativa",
                                   .french = "Cette fois, je vais courir du premier coup",
                                   .turkish = "Bu sefer ilk denemede çalıştıracağım"}))
            if (TalkPanel* talk = TalkPanel::Instance.get()) talk->Talk(*text, 1.5f);
    setShown(handIcon, false);
    setShown(movementJoystick, false);
    if (adsCounter > kAdsInterval) {
        requestInterstitial(engine());
        // Starts over even when requestInterstitial showed nothing because ads were removed.
        adsCounter = 0;
    }
}

// The mirror of EnterCompleted: the animation camera takes over from the car's, and the key hand
// is put away. isEnter is left true until the exit animation has had its time.
void EnterCarScript::ExitMethod() {
    if (enterCarAnim) enterCarAnim->setBool("enter", false);
    setShown(animCamera, true);
    enable(carCamera, false);
    enable(carCameraAudioListener, false);
    invoke("ExitCompleted", kAnimationSeconds);
    setShown(carControlTips, false);
    if (drive) drive->launch = false;
    tryStart = true;
    enable(carKeyAnimator, false);
    setShown(carkeyHand, false);
    if (drive) drive->RBKINEMATICTRUE();
}

// Gives control back to the walker. Once stuck and isEnter are both false, the door key can start
// a new entry.
void EnterCarScript::ExitCompleted() {
    setShown(animCamera, false);
    if (playerMotor) playerMotor->stuck = false;
    playerPhysics(true);
    enable(playerCamera, true);
    isEnter = false;
    // Needs both the player and the exit point; if either is absent, this step moves nobody.
    if (engine::GameObject* walker = player.get())
        if (const engine::GameObject* door = doorExitPoint.get()) {
            walker->transform().setPosition(door->transform().position());
            walker->transform().setRotation(door->transform().rotation());
        }
    if (engine::Animator* key = carKeyAnimator.get()) {
        // Clears triggers left over from this visit first, so that none of them competes with
        // "reset".
        for (const char* trigger : kKeyTriggers) key->resetTrigger(trigger);
        key->setTrigger("reset");
    }
    setShown(carControlTips, false);
    setShown(ignationIcon, true);
    setShown(movementJoystick, true);
}

// The handle is kept so that Interact can stop the attempt if the player gets out before it ends.
void EnterCarScript::TRYSTART() { startRoutine_ = startRoutine(startAttempt()); }

engine::Routine EnterCarScript::startAttempt() {
    // The draw must exceed kStartChance, so raising that constant makes a start less likely. It is
    // made before the wait because the sound played next already has to match the outcome.
    const bool starts = engine().random().value() > kStartChance;
    playOnSource(starts ? carStart : carFail, 1);
    co_await engine::waitSeconds(kStartSeconds);
    // The attempt can no longer be called off from here, so the handle is dropped before the
    // result is applied.
    startRoutine_ = 0;
    if (starts) {
        enable(lowTruckStartSFX, true);
        if (drive) {
            // Interact reads carStart to choose the way out of the car, and turnKeyBack reads
            // ignition to choose the sound.
            drive->carStart = true;
            drive->ignition = true;
        }
        keyTrigger(carKeyAnimator, "end");
        setShown(ignationIcon, false);
    } else {
        // Lets the player try again at once, without leaving the car.
        tryStart = true;
        keyTrigger(carKeyAnimator, "nostart");
    }
}

void EnterCarScript::OpenKeyHandSetActiveAndAnimator() {
    enable(carKeyAnimator, true);
    setShown(carkeyHand, true);
    // Delayed by half a second so that the sound comes after the key hand has appeared.
    invoke("carkeySFX", 0.5f);
}

void EnterCarScript::playOnSource(const engine::AudioClip& clip, float volume) {
    if (engine::AudioSource* source = mySource.get()) source->playOneShot(clip, volume);
}

// Heard when the key hand comes out after getting in.
void EnterCarScript::carkeySFX() { playOnSource(carKey1, 0.6f); }
// Heard from turnKeyBack when the ignition is already off.
void EnterCarScript::CarKeySFX() { playOnSource(carKey, 1); }

// More than a sound: it also silences the running engine's source and clears ignition.
void EnterCarScript::CarStopSFX() {
    enable(lowTruckStartSFX, false);
    playOnSource(carStop, 1);
    if (drive) drive->ignition = false;
}

// 1 plays the handbrake clip and 2 its release; any other value is silent.
void EnterCarScript::HandbrakeSFX(int kind) {
    if (kind == 1) playOnSource(handbrake, 1);
    if (kind == 2) playOnSource(handbrakeRelease, 1);
}

void EnterCarScript::OpenDoor() { playOnSource(openDoor, 1); }
void EnterCarScript::CloseDoor() { playOnSource(closeDoor, 1); }

}  // namespace game
