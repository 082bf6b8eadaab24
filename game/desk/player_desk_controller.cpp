/*
 * Turns what the desk ray hits into the officer's actions: taking and putting down stamps, the key
 * and documents, stamping, calling the next person, collecting money and running the computer.
 * Update casts the ray once per frame into `hit`, hands the object to the touch methods that match
 * its tag or components, then handles the put-down and stamping buttons against the same hit.
 * Takes, stamp marks and the computer's boot finish later through timed steps. What a hand holds
 * is kept as a name beside the object, and an empty name means a free hand for stamps and the key.
 */
#include "game/desk/player_desk_controller.h"

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics_components.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/desk/comparison.h"
#include "game/desk/computer.h"
#include "game/desk/crosshair.h"
#include "game/desk/item_info.h"
#include "game/desk/selected.h"
#include "game/desk/selected_additional_entry_permit.h"
#include "game/desk/selected_diplomat_entry_permit.h"
#include "game/desk/selected_permit_button.h"
#include "game/desk/selected_vaccination_permit.h"
#include "game/desk/selected_work_permit.h"
#include "game/desk/stamp.h"
#include "game/desk/tips_managers_for_desk.h"
#include "game/desk/tooltip_for_desk.h"
#include "game/immigrants/documents.h"
#include "game/immigrants/escape_manager.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/immigrants/obj.h"
#include "game/immigrants/work_desk_manager.h"
#include "game/localization/localized_text.h"
#include "game/progress/audio_manager.h"
#include "game/progress/progress_keys.h"
#include "game/show_hide.h"

namespace game {

namespace {

// An object without a rigidbody is left as it is, so documents need no physics body to be carried.
void setKinematic(engine::GameObject& object, bool kinematic) {
    if (engine::Rigidbody* body = object.getComponent<engine::Rigidbody>())
        body->isKinematic = kinematic;
}

// The table counts as well as paper, so a mark can land beside a document. The test runs twice per
// stamping, at the press and again when the mark is made, because the ray may have moved in
// between.
bool stampable(const engine::GameObject& object) {
    return object.tag() == "paper" || object.tag() == "table";
}

// Null when the scene has no tips manager, so each caller tests the result before using it.
TipsManagersForDesk* tips() { return TipsManagersForDesk::Instance.get(); }

// The local pose of a document kind that does not lie well in the hand's default pose.
struct HandPose {
    // Compared with the document's Obj::objName, character for character.
    const char* objName;
    // Local to the hand's anchor, rotations as Euler degrees: the pair numbered 1 applies under
    // takeItemPos, the pair numbered 2 under takeItemPos2.
    engine::Vec3 position1, rotation1, position2, rotation2;
};
// A kind not listed here keeps the anchor's own position and rotation. A new entry needs both
// pairs, since the same document can land in either hand.
constexpr HandPose kHandPoses[] = {
    {"additionalentrypermit",
     {-0.3113f, -0.2086f, 0.0163f},
     {-76.742f, 87.72401f, 89.299f},
     {-0.14f, -0.316f, -0.086f},
     {-102.506f, 86.31599f, 90.743f}},
    {"diplomatpermit",
     {-0.0737f, -0.2761f, 0.0178f},
     {267.59f, -89.13599f, -93.82501f},
     {0.0775f, -0.2674f, -0.0632f},
     {-85.485f, 167.811f, 12.153f}},
    {"scp",
     {0.0757f, -0.2655f, 0.15f},
     {-81.35101f, -63.87f, -109.728f},
     {0.1957f, -0.2321f, 0.1072f},
     {-89.269f, -0.001f, -177.306f}},
};

// Clears the put-down document's field selection through the first selector found among its
// children, in the order passport, entry permit, additional entry, diplomat, vaccination, work.
template <class First, class... Rest>
void dropSelection(engine::GameObject& document) {
    // The search includes hidden children, so a selector on a page that is not shown is cleared
    // too. The first match ends the search: one document has at most one selection cleared.
    if (First* selector = document.getComponentInChildren<First>(true)) {
        selector->DropObj();
        return;
    }
    // Tries the next selector type; with no types left the recursion ends and a document without a
    // selector is put down unchanged.
    if constexpr (sizeof...(Rest) > 0) dropSelection<Rest...>(document);
}

constexpr LocalizedText kStampTip{.english = "Press E to take the stamp.",
                                  .simplifiedchinese = "按E取印章。",
                                  .russian = "Нажмите E, чтобы взять штамп.",
                                  .spanish = "Presione E para tomar el sello.",
                                  .german = "Drücke E, um den Stempel zu nehmen.",
                                  .portuguese = "Pressione E para tirar o carimbo.",
                                  .french = "Appuyez sur E pour prendre le timbre.",
                                  .turkish = "Damgayı almak için E düğmesine basın."};
// Shown from the moment the boot begins, not only once the desktop is up, because computerOn
// already counts the boot screen as on.
constexpr LocalizedText kComputerOnTip{.english = "Press E to access the computer.",
                                       .simplifiedchinese = "按E进入电脑。",
                                       .russian = "Нажмите E, чтобы войти в компьютер.",
                                       .spanish = "Presione E para acceder a la computadora.",
                                       .german = "Drücke E, um den Computer zu benutzen.",
                                       .portuguese = "Pressione E para acessar o computador.",
                                       .french = "Appuyez sur E pour accéder à l'ordinateur.",
                                       .turkish = "Bilgisayara erişmek için E düğmesine basın."};
constexpr LocalizedText kComputerOffTip{.english = "Press E to open the computer.",
                                        .simplifiedchinese = "按E打开电脑。",
                                        .russian = "Нажмите E, чтобы включить компьютер.",
                                        .spanish = "Presione E para encender la computadora.",
                                        .german = "Drücke E, um den Computer einzuschalten.",
                                        .portuguese = "Pressione E para ligar o computador.",
                                        .french = "Appuyez sur E pour allumer l'ordinateur.",
                                        .turkish = "Bilgisayarı açmak için E düğmesine basın."};
// The counterpart of kComputerOnLabel; touchComputer writes one or the other into the computer's
// ItemInfo.
constexpr LocalizedText kComputerOffLabel{.english = "Turn On",
                                          .simplifiedchinese = "打开",
                                          .russian = "Включи",
                                          .spanish = "Encender",
                                          .german = "Anschalten",
                                          .portuguese = "Ligar",
                                          .french = "Allumer",
                                          .turkish = "Bilgisayarı Aç"};
constexpr LocalizedText kKeyTip{.english = "Press E to take the key.",
                                .simplifiedchinese = "按E取钥匙。",
                                .russian = "Нажмите E, чтобы взять ключ.",
                                .spanish = "Presione E para tomar la llave.",
                                .german = "Drücke E, um den Schlüssel zu nehmen.",
                                .portuguese = "Pressione E para pegar a chave.",
                                .french = "Appuyez sur E pour prendre la clé.",
                                .turkish = "Anahtarı almak için E düğmesine basın."};
constexpr LocalizedText kNextTip{.english = "Press E to call the next citizen.",
                                 .simplifiedchinese = "按E呼叫下一位公民。",
                                 .russian = "Нажмите E, чтобы вызвать следующего гражданина.",
                                 .spanish = "Presione E para llamar al siguiente ciudadano.",
                                 .german = "Drücke E, um den nächsten Bürger aufzurufen.",
                                 .portuguese = "Pressione E para chamar o próximo cidadão.",
                                 .french = "Appuyez sur E pour appeler le citoyen suivant.",
                                 .turkish = "Sıradaki vatandaşı çağırmak için E düğmesine basın."};
constexpr LocalizedText kMoneyTip{.english = "Press E to take the money.",
                                  .simplifiedchinese = "按E拿钱。",
                                  .russian = "Нажмите E, чтобы взять деньги.",
                                  .spanish = "Presione E para tomar el dinero.",
                                  .german = "Drücke E, um das Geld zu nehmen.",
                                  .portuguese = "Pressione E para pegar o dinheiro.",
                                  .french = "Appuyez sur E pour prendre l'argent.",
                                  .turkish = "Parayı almak için E düğmesine basın."};
constexpr LocalizedText kDocumentTip{.english = "Press E to take the document.",
                                     .simplifiedchinese = "按E取文件。",
                                     .russian = "Нажмите E, чтобы взять документ.",
                                     .spanish = "Presione E para tomar el documento.",
                                     .german = "Drücke E, um das Dokument zu nehmen.",
                                     .portuguese = "Pressione E para pegar o documento.",
                                     .french = "Appuyez sur E pour prendre le document.",
                                     .turkish = "Belgeyi almak için E düğmesine basın."};

}  // namespace

// The strings are the names by which fields and methods are known outside the code, so renaming a
// C++ member does not require changing its string, while changing a string affects whatever refers
// to it.
void PlayerDeskController::describe(engine::TypeBuilder<PlayerDeskController>& t) {
    using C = PlayerDeskController;
    t.field("cam", &C::cam);
    t.field("layer", &C::layer);
    t.field("deskInfoText", &C::deskInfoText);
    t.field("approvedStamp", &C::approvedStamp);
    t.field("deniedStamp", &C::deniedStamp);
    t.field("gunKey", &C::gunKey);
    t.field("handAnim", &C::handAnim);
    t.field("movingStampName", &C::movingStampName);
    t.field("movingHandObjName", &C::movingHandObjName);
    t.field("stampDelay", &C::stampDelay);
    t.field("stamp", &C::stamp);
    t.field("handDropPos", &C::handDropPos);
    t.field("approvedStampTemplate", &C::approvedStampTemplate);
    t.field("deniedStampTemplate", &C::deniedStampTemplate);
    t.field("gunKeyTemplate", &C::gunKeyTemplate);
    t.field("p_approved", &C::p_approved);
    t.field("p_denied", &C::p_denied);
    t.field("takeItemPos", &C::takeItemPos);
    t.field("takeItemPos2", &C::takeItemPos2);
    t.field("movingObjName", &C::movingObjName);
    t.field("movingObjName2", &C::movingObjName2);
    t.field("movingObj", &C::movingObj);
    t.field("movingObj2", &C::movingObj2);
    t.field("comparision", &C::comparision);
    t.field("takedLimiter", &C::takedLimiter);
    t.field("sniperScope", &C::sniperScope);
    t.field("deskCamera", &C::deskCamera);
    t.field("computerCamera", &C::computerCamera);
    t.field("computer", &C::computer);
    t.field("immigrantManager", &C::immigrantManager);
    t.field("workDeskManager", &C::workDeskManager);
    t.field("escapeManager", &C::escapeManager);
    t.field("bootScreen", &C::bootScreen);
    t.field("xpLoadingScreen", &C::xpLoadingScreen);
    t.field("computerUIscreen", &C::computerUIscreen);
    t.field("approvedStampPos", &C::approvedStampPos);
    t.field("deniedStampPos", &C::deniedStampPos);
    t.field("_approvedStampPlaceHolder", &C::_approvedStampPlaceHolder);
    t.field("_deniedStampPlaceHolder", &C::_deniedStampPlaceHolder);
    t.field("hand2Icon", &C::hand2Icon);
    t.field("supervisionMode", &C::supervisionMode);
    t.field("supervisionON", &C::supervisionON);
    t.field("supervisionOFF", &C::supervisionOFF);
    t.field("touchpanel", &C::touchpanel);
    t.method("DropAllItems", &C::DropAllItems);
    t.method("RestartStamp", &C::RestartStamp);
    t.method("DropGunKey", &C::DropGunKey);
    t.method("TakeStamp", &C::TakeStamp);
    t.method("TakeGunKey", &C::TakeGunKey);
    // This and the names below are also the strings given to invoke in this class, as are
    // TakeStamp and TakeGunKey above. Change a string here and in its invoke call together, or the
    // timed step no longer finds its method.
    t.method("RemoveTaken", &C::RemoveTaken);
    t.method("Stamped", &C::Stamped);
    t.method("StampDelay", &C::StampDelay);
    t.method("BootComputer", &C::BootComputer);
    t.method("OpenComputer", &C::OpenComputer);
}
ENGINE_COMPONENT(PlayerDeskController);

// This object's own camera only decides whether Update works the desk; the ray is cast from `cam`,
// which is set separately.
void PlayerDeskController::Start() { myCam = getComponent<engine::Camera>(); }

// The order matters: hands are freed before the ray is cast, so a hand emptied elsewhere can take
// a document in the same frame, and the put-down buttons come after the touches.
void PlayerDeskController::Update() {
    // Read ahead of the checks below, so the mode can be switched even while the desk view is off
    // or no shift is running.
    if (input().buttonDown("supervision")) toggleSupervision();

    const engine::Camera* own = myCam.get();
    const WorkDeskManager* shift = workDeskManager.get();
    // Outside a shift, or while this camera is disabled or hidden, the desk takes no input. `hit`
    // then keeps its last value, which a Stamped step still pending will read.
    if (!own || !own->isActiveAndEnabled() || !shift || !shift->isWork) return;
    releaseHandsTakenAway();

    // Cleared first so that a miss, or a missing `cam`, leaves no object from the previous frame
    // for the code below.
    hit = {};
    if (const engine::Camera* view = cam.get()) {
        if (auto found = engine().service<engine::PhysicsScene>().raycastFrom(
                view->transform(), kRayLength, static_cast<uint32_t>(layer)))
            hit = *found;
    }

    // The tests are independent, not alternatives: an object that meets several of them gets
    // several touches in one frame, and the last tooltip asked for comes from the last touch.
    if (engine::GameObject* target = hit.object.get()) {
        hover(*target);
        if (target->getComponent<Stamp>()) touchStamp(*target);
        if (target->tag() == "computer") touchComputer(*target);
        if (target->tag() == "gunkey") touchGunKey(*target);
        if (target->tag() == "next") touchNext();
        if (target->tag() == "5grevne" || target->tag() == "10grevne" ||
            target->tag() == "20grevne")
            touchMoney(*target);
        if (target->getComponent<Obj>()) touchDocument(*target);
    } else {
        // Pointing at nothing has to clear the label here, since hover runs only when there is a
        // target.
        if (engine::Text* label = deskInfoText.get()) label->text.clear();
        setShown(hand2Icon, false);
    }

    // Both calls return at once when their item is not held, so the button is harmless with empty
    // hands. Held documents are not affected; they have their own button below.
    if (input().buttonDown("quit")) {
        dropStamp(true);
        dropGunKey(true);
    }
    // Follows the quit handling, so a stamp put down in this frame can no longer be pressed.
    stampOnPress();
    if (input().buttonDown("drop3")) putDocumentDown();
}

// The two indicators are kept opposite to each other, and the touch panel is shown only outside
// the mode. The flag is also read by DeskLook, which stops turning the view, and by
// putDocumentDown, which refuses while it is set.
void PlayerDeskController::toggleSupervision() {
    supervisionMode = !supervisionMode;
    setShown(supervisionON, supervisionMode);
    setShown(supervisionOFF, !supervisionMode);
    setShown(touchpanel, !supervisionMode);
}

// The hand icon and the info label of the pointed object. Only desk items (a Crosshair with
// deskItem set) show a label; an object without any label clears it.
void PlayerDeskController::hover(engine::GameObject& target) {
    const Crosshair* marker = target.getComponent<Crosshair>();
    const bool deskItem = marker && marker->deskItem;
    if (deskItem) {
        if (engine::MeshRenderer* highlight = marker->outline.get()) highlight->outline = false;
        // The close-up view has its own pointer handling, so the hand icon stays hidden while the
        // computer's camera is shown.
        setShown(hand2Icon, !isShown(computerCamera));
    } else {
        setShown(hand2Icon, false);
    }
    engine::Text* label = deskInfoText.get();
    if (!label) return;
    if (const ItemInfo* info = target.getComponent<ItemInfo>()) {
        if (deskItem) label->text = info->itemInfo;
    } else {
        label->text.clear();
    }
}

// Called on every frame the object is pointed at, not only on a press. When no text can be chosen
// for the current language setting, the tooltip is left alone.
void PlayerDeskController::tooltip(const LocalizedText& texts) {
    auto text = chooseLanguage(store(), texts);
    if (!text) return;
    if (TooltipForDesk* pop = TooltipForDesk::Instance.get()) pop->ShowTooltip(*text);
}

// With the scope up, stamps, the key, the computer and documents ignore the hand button, though
// their tooltips still appear.
bool PlayerDeskController::scopeShown() const { return isShown(sniperScope); }

// A timed step rather than a routine: hiding the desk view (getting up) stops routines but not
// timed steps, and TakeStamp or TakeGunKey puts the item into the hand in any case, so the desk
// copy must go in any case too.
void PlayerDeskController::pickFromDesk(engine::GameObject& target) {
    // Kept in a member because the timed step is started by name and takes no argument.
    takenFromDesk_ = &target;
    invoke("RemoveTaken", kTakenObjectSeconds);
}

// The object may already be gone when the timer fires, hence the check; the reference is emptied
// either way.
void PlayerDeskController::RemoveTaken() {
    if (engine::GameObject* o = takenFromDesk_.get()) engine().destroy(o);
    takenFromDesk_ = nullptr;
}

// --- Stamps ----------------------------------------------------------------------------------

void PlayerDeskController::touchStamp(engine::GameObject& target) {
    tooltip(kStampTip);
    if (!input().buttonDown("hand") || !movingStampName.empty() || takedLimiter || scopeShown())
        return;
    // Blocks a second take of a stamp or the key during the animation, when the name of the held
    // item is still empty. TakeStamp and TakeGunKey lift it.
    takedLimiter = true;
    Stamp* picked = target.getComponent<Stamp>();
    stamp = picked;
    // Copied now because RemoveTaken destroys the desk object on its own timer, and TakeStamp must
    // still know which stamp it was.
    pickedStampName_ = picked->stampName;
    if (engine::Animator* hand = handAnim.get()) hand->setTrigger("take");
    invoke("TakeStamp", kTakeSeconds);
    pickFromDesk(target);
    AudioManager::request(&AudioManager::take, 0.5f, 0.5f);
    if (TipsManagersForDesk* t = tips()) {
        t->OpenDropItemTips();
        t->OpenStampTips();
    }
}

// Translates the desk object's name into the held name used by the rest of the class:
// "approvedstamp" becomes "approved", "deniedstamp" becomes "denied". With another name the hand
// stays empty.
void PlayerDeskController::TakeStamp() {
    engine::Animator* hand = handAnim.get();
    if (pickedStampName_ == "approvedstamp") {
        if (hand) hand->setBool("approved", true);
        movingStampName = "approved";
        setShown(approvedStamp, true);
    } else if (pickedStampName_ == "deniedstamp") {
        if (hand) hand->setBool("denied", true);
        movingStampName = "denied";
        setShown(deniedStamp, true);
    }
    // Cleared whichever branch ran, since otherwise neither a stamp nor the key could be taken
    // again.
    takedLimiter = false;
}

// Starts the stamping; the mark itself is made by Stamped after kStampPressSeconds. Needs a held
// stamp, a stampable object under the ray and no cooldown still running.
void PlayerDeskController::stampOnPress() {
    const engine::GameObject* target = hit.object.get();
    if (movingStampName.empty() || !target || !input().buttonDown("stamp") || stampDelay ||
        !stampable(*target))
        return;
    // Set for the whole cooldown, which is counted from the press and not from the moment the mark
    // appears.
    stampDelay = true;
    invoke("StampDelay", kStampCooldownSeconds);
    if (engine::Animator* hand = handAnim.get()) hand->setTrigger("stamp");
    invoke("Stamped", kStampPressSeconds);
    if (movingStampName == "approved")
        AudioManager::request(&AudioManager::stamp2, 0.7f, 0.5f);
    else
        AudioManager::request(&AudioManager::stamp, 1.0f, 0.5f);
}

// The mark goes where the ray points now, which may differ from where it pointed at the press.
void PlayerDeskController::Stamped() {
    engine::GameObject* target = hit.object.get();
    // Everything is checked again because time has passed since the press: the ray may have left
    // the paper, or the stamp may have been put down, and then no mark is made.
    if (!target || !stampable(*target) || movingStampName.empty()) return;
    const bool approvedMark = movingStampName == "approved";
    const engine::Template& mark = approvedMark ? p_approved : p_denied;
    if (mark) {
        // Lifted by 0.001 so the mark does not lie in the same plane as the surface and flicker
        // through it: a hit at height 0.8 places it at 0.801.
        const engine::Vec3 at = hit.point + engine::Vec3{0, 0.001f, 0};
        if (engine::GameObject* made =
                engine().instantiate(mark, at, engine::Quat::euler(90, 0, -90)))
            made->setParent(target, true);
    }
    // The decision is recorded on a Passport only; on the table or another paper the stamp merely
    // leaves its mark. It does not depend on the mark's template, so a passport is decided even
    // when that is unset.
    if (Passport* passport = target->getComponent<Passport>()) {
        if (approvedMark)
            passport->Approved();
        else
            passport->Denied();
    }
}

// Empties the stamp hand and puts a fresh copy on the desk, because the original was destroyed
// when it was taken. `sound` is false for a silent put-down.
void PlayerDeskController::dropStamp(bool sound) {
    if (movingStampName.empty()) return;
    if (engine::Animator* hand = handAnim.get()) {
        hand->setBool("approved", false);
        hand->setBool("denied", false);
    }
    // Worked out before the name is cleared below. Holding "denied", for example, hides
    // deniedStamp and copies deniedStampTemplate to deniedStampPos.
    const bool approvedHeld = movingStampName == "approved";
    setShown(approvedHeld ? approvedStamp : deniedStamp, false);
    const engine::Template& copy = approvedHeld ? approvedStampTemplate : deniedStampTemplate;
    // Each stamp goes back to its own place on the desk: put down at one shared spot, the
    // second would lie inside the first, and the ray could never reach the one below.
    const engine::GameObject* dropPlace = (approvedHeld ? approvedStampPos : deniedStampPos).get();
    // The shared drop place serves only when the stamp's own place is not set.
    if (!dropPlace) dropPlace = handDropPos.get();
    if (copy && dropPlace) {
        engine::GameObject* made =
            engine().instantiate(copy, dropPlace->transform().position(), engine::Quat::identity());
        // Remembered so that RestartStamp can move this new copy, not the destroyed original, back
        // to its place.
        if (made) (approvedHeld ? _approvedStampPlaceHolder : _deniedStampPlaceHolder) = made;
    }
    movingStampName.clear();
    if (sound) AudioManager::request(&AudioManager::drop, 0.5f, 0.3f);
    if (TipsManagersForDesk* t = tips()) {
        t->CloseDropItemTips();
        t->CloseStampTips();
    }
}

// --- The gun-locker key ----------------------------------------------------------------------

void PlayerDeskController::touchGunKey(engine::GameObject& target) {
    tooltip(kKeyTip);
    if (!input().buttonDown("hand") || !movingHandObjName.empty() || takedLimiter || scopeShown() ||
        !movingStampName.empty())
        return;
    takedLimiter = true;
    if (engine::Animator* hand = handAnim.get()) hand->setTrigger("take");
    invoke("TakeGunKey", kTakeSeconds);
    pickFromDesk(target);
    AudioManager::request(&AudioManager::take, 0.5f, 0.5f);
}

// Runs kTakeSeconds after the press. From here on movingHandObjName marks the key as held, until
// dropGunKey clears it.
void PlayerDeskController::TakeGunKey() {
    if (engine::Animator* hand = handAnim.get()) hand->setBool("gunkey", true);
    movingHandObjName = "gunkey";
    setShown(gunKey, true);
    takedLimiter = false;
}

void PlayerDeskController::dropGunKey(bool sound) {
    if (movingHandObjName != "gunkey") return;
    setShown(gunKey, false);
    const engine::GameObject* dropPlace = handDropPos.get();
    if (gunKeyTemplate && dropPlace) {
        engine::GameObject* made = engine().instantiate(
            gunKeyTemplate, dropPlace->transform().position(), engine::Quat::identity());
        // The escape manager must be given the new key, since the one it knew was destroyed when
        // the key was taken.
        if (EscapeManager* escape = escapeManager.get(); escape && made)
            escape->gunKeyTransform = made;
    }
    movingHandObjName.clear();
    if (engine::Animator* hand = handAnim.get()) hand->setBool("gunkey", false);
    if (sound) AudioManager::request(&AudioManager::drop, 0.5f, 0.3f);
}

// Covers the stamp and the key only; documents stay in the hands. The tips are closed here as well
// because dropStamp returns early, leaving them open, when no stamp is held.
void PlayerDeskController::DropAllItems() {
    dropStamp(true);
    dropGunKey(true);
    if (TipsManagersForDesk* t = tips()) {
        t->CloseDropItemTips();
        t->CloseStampTips();
    }
}

// The silent form, callable by name: the key goes back to the desk without the drop sound.
void PlayerDeskController::DropGunKey() { dropGunKey(false); }

// Moves the stamps lying on the desk back to their places, changing position but not rotation. A
// stamp or place that is not set is skipped, and what the hand holds is not changed.
void PlayerDeskController::RestartStamp() {
    auto putBack = [](const engine::ObjectRef& stampObject, const engine::ObjectRef& home) {
        engine::GameObject* s = stampObject.get();
        const engine::GameObject* place = home.get();
        if (s && place) s->transform().setPosition(place->transform().position());
    };
    putBack(_approvedStampPlaceHolder, approvedStampPos);
    putBack(_deniedStampPlaceHolder, deniedStampPos);
    if (TipsManagersForDesk* t = tips()) {
        t->CloseDropItemTips();
        t->CloseStampTips();
    }
}

// --- Calling, money ----------------------------------------------------------------------------

void PlayerDeskController::touchNext() {
    tooltip(kNextTip);
    if (!input().buttonDown("hand")) return;
    if (ImmigrantManager* queue = immigrantManager.get()) queue->Next();
}

void PlayerDeskController::touchMoney(engine::GameObject& target) {
    tooltip(kMoneyTip);
    if (!input().buttonDown("hand")) return;
    // Update admits only the three banknote tags, so what is neither "5grevne" nor "10grevne" is
    // "20grevne" and pays 20.
    const int amount = target.tag() == "5grevne" ? 5 : target.tag() == "10grevne" ? 10 : 20;
    engine().destroy(&target);
    progress::addMoney(store(), amount);
    AudioManager::request(&AudioManager::winCoinSfx, 0.2f, 0.24f);
}

// --- The desk computer ---------------------------------------------------------------------

Computer* PlayerDeskController::desktopComputer() const {
    const engine::GameObject* pc = computer.get();
    // Hidden children are searched too, because the desktop may not be shown when the computer is
    // asked about.
    return pc ? pc->getComponentInChildren<Computer>(true) : nullptr;
}

// The boot screen is tested separately so that a computer without a Computer component still
// counts as on while it boots. With one, isOpen covers the boot, the loading screen and the
// desktop.
bool PlayerDeskController::computerOn() const {
    const Computer* pc = desktopComputer();
    return isShown(bootScreen) || (pc && pc->isOpen);
}

void PlayerDeskController::touchComputer(engine::GameObject&) {
    // Read once, before anything changes, so a single press either starts the boot or opens the
    // close-up, not both. During the boot it is already true, so a second press opens the view and
    // does not restart the timers.
    const bool on = computerOn();
    ItemInfo* label = computer ? computer->getComponent<ItemInfo>() : nullptr;
    tooltip(on ? kComputerOnTip : kComputerOffTip);
    if (auto text = chooseLanguage(store(), on ? kComputerOnLabel : kComputerOffLabel);
        text && label)
        label->itemInfo = *text;
    if (!input().buttonDown("hand") || scopeShown()) return;
    Computer* pc = desktopComputer();
    if (on) {
        // Opens the close-up: its camera is shown, then the desk camera's component is disabled
        // while its object stays active. Computer::Shotdown is the way back.
        setShown(computerCamera, true);
        if (label) label->itemInfo.clear();
        if (const engine::GameObject* view = deskCamera.get())
            if (engine::Camera* deskView = view->getComponent<engine::Camera>())
                deskView->setEnabled(false);
        AudioManager::request(&AudioManager::pcOn, 0.3f, 0);
        if (TipsManagersForDesk* t = tips()) t->OpenPcTips();
        setShown(hand2Icon, false);
        return;
    }
    // Starts the boot. With 18 s of boot screen and 6 s of loading screen, the desktop appears 24
    // s after the press.
    setShown(bootScreen, true);
    invoke("BootComputer", kBootSeconds);
    // Set now rather than when the desktop opens, so that the loading screen, after the boot
    // screen is hidden, still counts as on.
    if (pc) pc->isOpen = true;
    AudioManager::request(&AudioManager::boot, 0.5f, 0);
    if (pc)
        if (engine::AudioSource* hum = pc->_audio.get()) hum->setEnabled(true);
}

// Middle step of the boot chain; it starts the last timer itself, so the loading time is counted
// from the end of the boot screen.
void PlayerDeskController::BootComputer() {
    setShown(bootScreen, false);
    setShown(xpLoadingScreen, true);
    invoke("OpenComputer", kLoadingSeconds);
}

// Ends the boot: the desktop replaces the loading screen and the monitor's surface takes its
// switched-on look.
void PlayerDeskController::OpenComputer() {
    setShown(xpLoadingScreen, false);
    setShown(computerUIscreen, true);
    if (Computer* pc = desktopComputer()) pc->ComputerBlueRenderer();
}

// --- Documents -------------------------------------------------------------------------------

void PlayerDeskController::touchDocument(engine::GameObject& target) {
    tooltip(kDocumentTip);
    if (!input().buttonDown("hand") || scopeShown()) return;
    // A document already in a hand is not taken a second time into the other.
    if (movingObj == &target || movingObj2 == &target) return;
    // Both the name and the object must be empty. A document without an ItemInfo is held under an
    // empty name, and a name can outlast its document, so either alone could mislead.
    const bool hand1Free = movingObjName.empty() && !movingObj;
    const bool hand2Free = movingObjName2.empty() && !movingObj2;
    if (!hand1Free && !hand2Free) return;
    // The first hand is filled first; the second is used only when the first is occupied.
    const bool first = hand1Free;
    engine::GameObject* anchor = (first ? takeItemPos : takeItemPos2).get();
    // Checked before anything is changed, so a missing anchor leaves the document lying where it
    // was.
    if (!anchor) return;

    AudioManager::request(&AudioManager::documanTake, 0.6f, 0);
    // Hanging under the anchor is what marks the document as held: releaseHandsTakenAway frees the
    // hand as soon as the parent is a different object.
    target.setParent(anchor, true);
    // Keeps gravity and collisions from pulling the document out of the hand; putDocumentDown
    // gives it back to the physics.
    setKinematic(target, true);
    target.transform().setPosition(anchor->transform().position());
    target.transform().setRotation(anchor->transform().rotation());

    const ItemInfo* info = target.getComponent<ItemInfo>();
    (first ? movingObjName : movingObjName2) = info ? info->itemInfo : "";
    (first ? movingObj : movingObj2) = &target;
    // The comparison keeps its own references to both hands, so it has to be told of each take
    // here and of each release through DropItemHand1 or DropItemHand2.
    if (Comparison* compare = comparision.get())
        (first ? compare->handObj1 : compare->handObj2) = &target;

    // Needs no null check, since Update calls this method only for objects that have an Obj.
    const std::string& kind = target.getComponent<Obj>()->objName;
    for (const HandPose& pose : kHandPoses) {
        if (kind != pose.objName) continue;
        // Replaces the anchor's pose set above. An "scp" in the first hand goes to position1,
        // 0.0757 along x, and in the second to position2, 0.1957 along x.
        target.transform().setLocalPosition(first ? pose.position1 : pose.position2);
        target.transform().setLocalRotation(
            engine::Quat::euler(first ? pose.rotation1 : pose.rotation2));
    }
    if (TipsManagersForDesk* t = tips()) t->OpenDocumantTips();
}

// A held document that was dragged out of its hand (and perhaps handed over) no longer hangs
// at the hand's anchor; that hand is empty again instead of staying blocked by its label.
void PlayerDeskController::releaseHandsTakenAway() {
    auto taken = [](const engine::ObjectRef& held, const engine::ObjectRef& anchor) {
        const engine::GameObject* document = held.get();
        // A document that no longer exists counts as taken, and so does one that now hangs under
        // another parent or none.
        return !document || document->parent() != anchor.get();
    };
    bool released = false;
    // A leftover name without an object is enough to enter here; it then counts as taken and is
    // cleared, which makes the hand usable again.
    if (!movingObjName.empty() || movingObj) {
        if (taken(movingObj, takeItemPos)) {
            movingObj = nullptr;
            movingObjName.clear();
            if (Comparison* compare = comparision.get()) compare->DropItemHand1();
            released = true;
        }
    }
    if (!movingObjName2.empty() || movingObj2) {
        if (taken(movingObj2, takeItemPos2)) {
            movingObj2 = nullptr;
            movingObjName2.clear();
            if (Comparison* compare = comparision.get()) compare->DropItemHand2();
            released = true;
        }
    }
    // Requires a release in this very call, so the tips are closed once when the last document
    // goes and not on every frame with empty hands.
    if (TipsManagersForDesk* t = tips(); t && released && !movingObj && !movingObj2)
        t->CloseDocumantTips();
}

// Lays one document per press where the ray meets the table. In supervision mode the press is
// ignored.
void PlayerDeskController::putDocumentDown() {
    const engine::GameObject* table = hit.object.get();
    if (supervisionMode || !table || table->tag() != "table") return;
    // The second hand is emptied first: with both full, one press puts down the second document
    // and the next press the first.
    const bool second = static_cast<bool>(movingObj2);
    engine::GameObject* document = second ? movingObj2.get() : movingObj.get();
    if (!document) return;

    AudioManager::request(&AudioManager::documanDrop, 0.6f, 0);
    document->setParent(nullptr, true);
    // Released 0.1 above the hit point, so the document drops onto the table instead of starting
    // inside it.
    document->transform().setPosition(hit.point + engine::Vec3{0, 0.1f, 0});
    setKinematic(*document, false);
    // The listed order is the order of the search. It runs while the document is still known here,
    // because the hand's reference is cleared next.
    dropSelection<Selected, SelectedPermitButton, SelectedAdditionalEntryPermit,
                  SelectedDiplomatEntryPermit, SelectedVaccinationPermit, SelectedWorkPermit>(
        *document);

    (second ? movingObj2 : movingObj) = nullptr;
    (second ? movingObjName2 : movingObjName).clear();
    // The comparison must let go of the same hand, or it would go on holding a document that lies
    // on the table.
    if (Comparison* compare = comparision.get()) {
        if (second)
            compare->DropItemHand2();
        else
            compare->DropItemHand1();
    }
    // The tips stay open while the other hand still holds a document.
    const bool otherEmpty = second ? !movingObj : !movingObj2;
    if (TipsManagersForDesk* t = tips(); t && otherEmpty) t->CloseDocumantTips();
}

}  // namespace game
