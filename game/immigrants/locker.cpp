/*
 * Lets the player open the ammo box and the locker, take the rifle, and aim, fire and load it, all
 * during a work shift. Two rays feed it: the desk controller's hit selects the box, rifle or door,
 * while the ray from cam, stored in hit, selects what is shot or loaded. Whether the rifle is in
 * use is read from the scope object being active, which touchRifle switches on and
 * CloseSniperScope off. Firing needs ammo and _shot; Shot starts the routine that sets _shot
 * again.
 */
#include "game/immigrants/locker.h"

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/render.h"
#include "game/desk/item_info.h"
#include "game/desk/player_desk_controller.h"
#include "game/desk/tips_managers_for_desk.h"
#include "game/desk/tooltip_for_desk.h"
#include "game/immigrants/escape_manager.h"
#include "game/immigrants/work_desk_manager.h"
#include "game/localization/localized_text.h"
#include "game/progress/audio_manager.h"
#include "game/show_hide.h"

namespace game {

namespace {

constexpr LocalizedText kNeedPermissionLabel{
    .english = "To open it, you need permission!",
    .simplifiedchinese = "要打开它，您需要获得许可！",
    .russian = "Чтобы открыть его, вам нужно разрешение!",
    .spanish = "Para abrirlo, necesitas permiso!",
    .german = "Um es zu öffnen, benötigen Sie eine Erlaubnis!",
    .portuguese = "Para abri-lo, você precisa de permissão!",
    .french = "Pour l'ouvrir, vous avez besoin d'une permission!",
    .turkish = "Açmak için izne ihtiyacın var!"};
constexpr LocalizedText kNeedKeyLabel{.english = "You need a key!",
                                      .simplifiedchinese = "你需要一把钥匙！",
                                      .russian = "Тебе нужен ключ!",
                                      .spanish = "¡Necesitas una llave!",
                                      .german = "Du brauchst einen Schlüssel!",
                                      .portuguese = "Você precisa de uma chave!",
                                      .french = "Tu as besoin d'une clé!",
                                      .turkish = "Bir anahtara ihtiyacın var!"};
constexpr LocalizedText kCloseBoxTip{.english = "Press E to close the box.",
                                     .simplifiedchinese = "按E关闭盒子。",
                                     .russian = "Нажмите E, чтобы закрыть ящик.",
                                     .spanish = "Presione E para cerrar la caja.",
                                     .german = "Drücke E, um die Kiste zu schließen.",
                                     .portuguese = "Pressione E para fechar a caixa.",
                                     .french = "Appuyez sur E pour fermer la boîte.",
                                     .turkish = "Kutuyu kapatmak için E düğmesine basın."};
constexpr LocalizedText kOpenBoxTip{.english = "Press E to open the box.",
                                    .simplifiedchinese = "按E打开盒子。",
                                    .russian = "Нажмите E, чтобы открыть ящик.",
                                    .spanish = "Presione E para abrir la caja.",
                                    .german = "Drücke E, um die Kiste zu öffnen.",
                                    .portuguese = "Pressione E para abrir a caixa.",
                                    .french = "Appuyez sur E pour ouvrir la boîte.",
                                    .turkish = "Kutuyu açmak için E düğmesine basın."};
constexpr LocalizedText kTakeRifleTip{.english = "Press E to take the rifle.",
                                      .simplifiedchinese = "按E拿起步枪。",
                                      .russian = "Нажмите E, чтобы взять винтовку.",
                                      .spanish = "Presione E para tomar el rifle.",
                                      .german = "Drücke E, um das Gewehr zu nehmen.",
                                      .portuguese = "Pressione E para pegar o rifle.",
                                      .french = "Appuyez sur E pour prendre le fusil.",
                                      .turkish = "Tüfeği almak için E düğmesine basın."};
constexpr LocalizedText kCloseLockerTip{.english = "Press E to close the locker.",
                                        .simplifiedchinese = "按E关闭柜子。",
                                        .russian = "Нажмите E, чтобы закрыть шкаф.",
                                        .spanish = "Presione E para cerrar el armario.",
                                        .german = "Drücke E, um den Schrank zu schließen.",
                                        .portuguese = "Pressione E para fechar o armário.",
                                        .french = "Appuyez sur E pour fermer le casier.",
                                        .turkish = "Dolabı kapatmak için E düğmesine basın."};
constexpr LocalizedText kOpenLockerTip{.english = "Press E to open the locker.",
                                       .simplifiedchinese = "按E打开柜子。",
                                       .russian = "Нажмите E, чтобы открыть шкаф.",
                                       .spanish = "Presione E para abrir el armario.",
                                       .german = "Drücke E, um den Schrank zu öffnen.",
                                       .portuguese = "Pressione E para abrir o armário.",
                                       .french = "Appuyez sur E pour ouvrir le casier.",
                                       .turkish = "Dolabı açmak için E düğmesine basın."};
constexpr LocalizedText kAttachBulletTip{.english = "Press E to attach the bullet.",
                                         .simplifiedchinese = "按E装上子弹。",
                                         .russian = "Нажмите E, чтобы зарядить патрон.",
                                         .spanish = "Presione E para cargar la bala.",
                                         .german = "Drücke E, um die Patrone einzulegen.",
                                         .portuguese = "Pressione E para colocar a bala.",
                                         .french = "Appuyez sur E pour charger la balle.",
                                         .turkish = "Mermiyi takmak için E düğmesine basın."};

// Writes the label in the chosen language; with no language chosen it stays as it was.
void label(ItemInfo* info, const engine::PreferencesStore& store, const LocalizedText& texts) {
    if (!info) return;
    if (auto text = chooseLanguage(store, texts)) info->itemInfo = *text;
}

// An empty hit, or one whose object is gone, matches no tag, so callers need no test of their own.
// A true result also means that hit.object is set at that moment.
bool tagged(const engine::RaycastHit& hit, std::string_view tag) {
    const engine::GameObject* target = hit.object.get();
    return target && target->tag() == tag;
}

TipsManagersForDesk* tips() { return TipsManagersForDesk::Instance.get(); }

}  // namespace

void Locker::describe(engine::TypeBuilder<Locker>& t) {
    using L = Locker;
    t.field("playerDeskController", &L::playerDeskController);
    t.field("lockerAnim", &L::lockerAnim);
    t.field("itemInfo", &L::itemInfo);
    t.field("lockerOpenDelay", &L::lockerOpenDelay);
    t.field("sniperScope", &L::sniperScope);
    t.field("_shot", &L::_shot);
    t.field("sniperRifle", &L::sniperRifle);
    t.field("hand", &L::hand);
    t.field("canvasCrosshair", &L::canvasCrosshair);
    t.field("cam", &L::cam);
    t.field("gunAccess", &L::gunAccess);
    t.field("ammobox", &L::ammobox);
    t.field("ammo", &L::ammo);
    t.field("workDeskManager", &L::workDeskManager);
    // invoke finds the door timer by the name "lockeropendelayfalser", so the spelling here must
    // match the call in touchDoor.
    t.method("CloseSniperScope", &L::CloseSniperScope);
    t.method("lockeropendelayfalser", &L::lockeropendelayfalser);
    t.method("Shot", &L::Shot);
}
ENGINE_COMPONENT(Locker);

// Splits a random draw into three recoil animations. The comparisons are strict, so a draw equal
// to the second bound gives "shot3" as well. A name added here must also join the list that
// shotRecovery resets.
const char* Locker::recoilFor(float r) {
    if (r < kShot1Below) return "shot1";
    if (r > kShot1Below && r < kShot2Below) return "shot2";
    return "shot3";  // also r exactly at the first bound
}

// Passing true includes hidden objects in the search, because the work shift may sit on one when
// the scene starts.
void Locker::Start() { workDeskManager = engine().findObjectOfType<WorkDeskManager>(true); }

void Locker::Update() {
    const WorkDeskManager* shift = workDeskManager.get();
    // Outside a shift the whole step is skipped, so neither the furniture nor a scope that is
    // still shown reacts to buttons.
    if (!shift || !shift->isWork) return;

    // Cleared before each cast, so that a ray meeting nothing, or a missing camera, does not leave
    // the previous frame's target to be shot or loaded.
    hit = {};
    if (const engine::Camera* view = cam.get())
        if (auto found = engine().service<engine::PhysicsScene>().raycastFrom(view->transform(),
                                                                              kAimRayLength))
            hit = *found;

    // These tests use the desk controller's hit, not the aiming hit above, so pointing the scope
    // camera at the locker does not operate it.
    if (const PlayerDeskController* desk = playerDeskController.get()) {
        if (tagged(desk->hit, "ammobox")) touchAmmoBox();
        if (tagged(desk->hit, "rifle")) touchRifle();
        if (tagged(desk->hit, "locker")) touchDoor();
    }
    // Tested after the touches, so the press that takes the rifle can already reach aim in the
    // same frame.
    if (scopeShown()) aim();
}

// activeInHierarchy is also false when a parent is hidden, so the player is not aiming then, even
// if the scope object itself is switched on.
bool Locker::scopeShown() const {
    const engine::Animator* scope = sniperScope.get();
    return scope && scope->gameObject().activeInHierarchy();
}

// Shows nothing when no language is chosen or the tooltip object is absent.
void Locker::tooltip(const LocalizedText& texts) const {
    if (auto text = chooseLanguage(store(), texts))
        if (TooltipForDesk* pop = TooltipForDesk::Instance.get()) pop->ShowTooltip(*text);
}

// The box opens only after the alarm; before it, "hand" only rattles it.
void Locker::touchAmmoBox() {
    engine::Animator* box = ammobox.get();
    if (!box) return;
    // The search includes hidden children. A box without a label still works, because label
    // accepts null.
    ItemInfo* boxLabel = box->gameObject().getComponentInChildren<ItemInfo>(true);
    // Read once before the press is handled, so the label, tip, new state and sound all follow the
    // state the player saw: an open box offers closing, is set to closed and asks for the closing
    // sound.
    const bool open = box->getBool("open");
    // Without access the step ends in this branch, so "open" stays unchanged and no opening tip is
    // shown.
    if (!gunAccess) {
        label(boxLabel, store(), kNeedPermissionLabel);
        if (!input().buttonDown("hand")) return;
        box->setTrigger("locked");
        AudioManager::request(&AudioManager::locked, 0.6f, 0);
        return;
    }
    label(boxLabel, store(), open ? kCloseLabel : kOpenLabel);
    tooltip(open ? kCloseBoxTip : kOpenBoxTip);
    if (!input().buttonDown("hand")) return;
    box->setBool("open", !open);
    if (open)
        AudioManager::request(&AudioManager::smallBoxClose, 1, 0.5f);
    else
        AudioManager::request(&AudioManager::smallBoxOpen, 1, 0);
}

void Locker::touchRifle() {
    tooltip(kTakeRifleTip);
    if (!input().buttonDown("hand")) return;
    // The scope view takes the place of the rifle model, the hand and the crosshair.
    // CloseSniperScope reverses these four switches, so a change to one list belongs in the other
    // too.
    if (engine::Animator* scope = sniperScope.get()) scope->gameObject().setActive(true);
    setShown(sniperRifle, false);
    // Whatever the player holds is dropped before the hand is hidden, so nothing is carried along
    // while aiming.
    if (PlayerDeskController* desk = playerDeskController.get()) desk->DropAllItems();
    setShown(hand, false);
    setShown(canvasCrosshair, false);
    AudioManager::request(&AudioManager::sniperTake, 1, 0);
    if (TipsManagersForDesk* t = tips()) t->OpenSniperTips();
}

// Opening needs the key in hand; closing does not. A keyed open or close locks the door for
// kKeyedDoorSeconds.
void Locker::touchDoor() {
    engine::Animator* door = lockerAnim.get();
    if (!door) return;
    const PlayerDeskController* desk = playerDeskController.get();
    // The key is recognised only by the name of the held object, so renaming that object would
    // leave the locker shut.
    const bool keyInHand = desk && desk->movingHandObjName == "gunkey";
    // Taken before the press is handled, so one press makes one change and a door just opened is
    // not closed again by the same press.
    const bool open = door->getBool("open");
    if (open) {
        label(itemInfo.get(), store(), kCloseLabel);
        tooltip(kCloseLockerTip);
    } else {
        label(itemInfo.get(), store(), keyInHand ? kOpenLabel : kNeedKeyLabel);
        tooltip(kOpenLockerTip);
    }
    // Only the press is ignored during the delay; the label and tip above keep following the door.
    if (!input().buttonDown("hand") || lockerOpenDelay) return;
    // Set ahead of the branches, so it covers opening and closing alike. Without the key no delay
    // starts, and a refused try can be repeated at once.
    if (keyInHand) {
        lockerOpenDelay = true;
        invoke("lockeropendelayfalser", kKeyedDoorSeconds);
    }
    if (open) {
        door->setBool("open", false);
        AudioManager::request(&AudioManager::lockerClose, 0.56f, 0.4f);
    } else if (keyInHand) {
        door->setBool("open", true);
        AudioManager::request(&AudioManager::lockOpen, 1, 0);
        AudioManager::request(&AudioManager::lockerOpen, 0.5f, 0.1f);
    } else {
        AudioManager::request(&AudioManager::metalLocked, 0.25f, 0);
        // The refused try plays its own animation and leaves "open" false.
        door->setTrigger("cantopen");
    }
}

void Locker::aim() {
    if (input().buttonDown("shot")) {
        // Ammo is tested before _shot, so an empty rifle clicks even during recovery, while a
        // press with ammo left during recovery does nothing.
        if (ammo < 1) {
            AudioManager::request(&AudioManager::gunRifleDry, 1, 0);
        } else if (_shot) {
            // Shot starts the recovery routine before _shot is cleared on the next line. That
            // order works because the routine sets _shot to true only after its waits.
            Shot();
            _shot = false;
            --ammo;
        }
    }
    if (input().buttonDown("quit")) putRifleBack();
    if (tagged(hit, "bullet")) {
        tooltip(kAttachBulletTip);
        // Loading needs an empty rifle. After the last shot ammo goes from 1 to 0 and a bullet
        // brings it back to 1; with 1 loaded, a press leaves the bullet where it is.
        if (input().buttonDown("hand") && ammo < 1) {
            ++ammo;
            AudioManager::request(&AudioManager::gunReload, 0.3f, 0);
            // Removing the bullet from the scene keeps it from being loaded a second time.
            engine().destroy(hit.object.get());
        }
    }
}

// Ammo and _shot are not touched, so a rifle put back loaded is still loaded when it is taken
// again.
void Locker::putRifleBack() {
    CloseSniperScope();
    AudioManager::request(&AudioManager::drop, 0.5f, 0);
}

// Undoes the switches made by touchRifle and requests no sound; the drop sound belongs to
// putRifleBack. It is registered by name, so it can also be called without that sound.
void Locker::CloseSniperScope() {
    if (engine::Animator* scope = sniperScope.get()) scope->gameObject().setActive(false);
    setShown(sniperRifle, true);
    setShown(hand, true);
    setShown(canvasCrosshair, true);
    if (TipsManagersForDesk* t = tips()) t->CloseSniperTips();
}

void Locker::Shot() {
    // The random draw selects only the recoil animation and has no effect on what is hit.
    if (engine::Animator* scope = sniperScope.get()) scope->setTrigger(recoilFor(random().value()));
    // Uses the hit found at the start of this frame's Update. The tag test proves that the object
    // exists, so it is dereferenced directly; a tagged object without an EscapeMan is left alone.
    // Sound and recovery follow whether or not anyone was hit.
    if (tagged(hit, "escapeman"))
        if (EscapeMan* runner = hit.object.get()->getComponent<EscapeMan>()) runner->RagdollOn();
    AudioManager::request(&AudioManager::sniperShot, 1, 0);
    startRoutine(shotRecovery());
}

engine::Routine Locker::shotRecovery() {
    // The two waits add up, so the next shot is possible kTriggerResetSeconds plus
    // kShotRecoverySeconds after this one.
    co_await engine::waitSeconds(kTriggerResetSeconds);
    // The routine does not know which recoil was drawn, so it resets all three. A trigger stays
    // set until the animator uses it, and one left over, for example because the scope was hidden
    // right after firing, could play a recoil later without a shot.
    if (engine::Animator* scope = sniperScope.get())
        for (const char* trigger : {"shot1", "shot2", "shot3"}) scope->resetTrigger(trigger);
    co_await engine::waitSeconds(kShotRecoverySeconds);
    _shot = true;
}

}  // namespace game
