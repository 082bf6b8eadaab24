/*
 * Lets the player carry one desk object at a time and decides what happens when it is let go.
 * Update looks at what the desk ray hits, offers the drag button, and turns a press into pickUp
 * and a release into release. From there the object either drops back through letGo or goes
 * through GiveTargetObject, which tells the immigrant the decision and destroys the object through
 * handOver. The reference targetObj is the shared state: it is set from pickUp until letGo or
 * handOver clears it, so anything needed from the object must be read before that.
 */
#include "game/immigrants/drag_drop_script.h"

#include "engine/engine.h"
#include "engine/physics_components.h"
#include "engine/render.h"
#include "game/desk/player_desk_controller.h"
#include "game/desk/tips_managers_for_desk.h"
#include "game/immigrants/documents.h"
#include "game/immigrants/immigrant.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/immigrants/markers.h"
#include "game/immigrants/obj.h"
#include "game/immigrants/papers.h"
#include "game/immigrants/talk_panel.h"
#include "game/localization/localized_text.h"
#include "game/progress/audio_manager.h"
#include "game/progress/progress_keys.h"
#include "game/progress/quests.h"

namespace game {

namespace {

constexpr float kRemarkDelay = 0.2f;
constexpr float kDocumentVolume = 0.6f;
constexpr float kBonusCoinVolume = 0.1f;

// Held means that the collider is off and the body is kinematic, so physics does not pull the
// object away from the hand. Passing false undoes both. An object lacking either component is
// handled for the part it has.
void setBody(engine::GameObject& object, bool held) {
    if (engine::Collider* collider = object.getComponent<engine::Collider>())
        collider->setEnabled(!held);
    if (engine::Rigidbody* body = object.getComponent<engine::Rigidbody>())
        body->isKinematic = held;
}

// Exactly three spellings match, compared letter by letter. A passport reading "sOSHI" is no match
// and pays no bonus.
bool isSoshi(const std::string& country) {
    return country == "Soshi" || country == "SOSHI" || country == "soshi";
}
bool isYeleshi(const std::string& country) {
    return country == "Yeleshi" || country == "YELESHI" || country == "yeleshi";
}

}  // namespace

void DragDropScript::describe(engine::TypeBuilder<DragDropScript>& t) {
    t.field("cam", &DragDropScript::cam);
    t.field("playerDeskController", &DragDropScript::playerDeskController);
    t.field("movingObjName", &DragDropScript::movingObjName);
    t.field("targetObj", &DragDropScript::targetObj);
    t.field("handParent", &DragDropScript::handParent);
    t.field("immigrantManager", &DragDropScript::immigrantManager);
    t.field("quests", &DragDropScript::quests);
    t.field("dragButton", &DragDropScript::dragButton);
    t.field("dragBool", &DragDropScript::dragBool);
    t.field("dragged", &DragDropScript::dragged);
    t.method("GiveTargetObject", &DragDropScript::GiveTargetObject);
}
ENGINE_COMPONENT(DragDropScript);

void DragDropScript::Start() {
    // Replaces whatever the scene had set in this field.
    immigrantManager = engine().findObjectOfType<ImmigrantManager>(true);
}

// Gives null both when there is no desk controller and when the ray has no object, so callers need
// a single check.
engine::GameObject* DragDropScript::pointed() const {
    const PlayerDeskController* desk = playerDeskController.get();
    return desk ? desk->hit.object.get() : nullptr;
}

void DragDropScript::Update() {
    // The button is switched before dragBool is worked out below, so it shows the state left by
    // the previous Update.
    if (engine::GameObject* button = dragButton.get()) button->setActive(dragBool);

    engine::GameObject* target = pointed();
    const bool onDraggable = target && target->getComponent<Move>();
    if (TipsManagersForDesk* tips = TipsManagersForDesk::Instance.get()) {
        if (onDraggable)
            tips->OpenDragDocumantTips();
        else
            tips->CloseDragDocumantTips();
    }
    // During a drag the ray may leave every draggable object; dragBool then stays set, because the
    // button must remain until the release. Only when nothing is being dragged does looking away
    // withdraw it.
    if (onDraggable) {
        dragBool = true;
        if (input().buttonDown("drag")) pickUp(*target);
    } else if (!dragged) {
        dragBool = false;
    }

    // Comes after the press check, so a press and release seen in the same frame still pick up and
    // let go in order.
    if (targetObj && input().buttonUp("drag")) release();
}

void DragDropScript::pickUp(engine::GameObject& object) {
    dragged = true;
    targetObj = &object;
    const Obj* kind = object.getComponent<Obj>();
    movingObjName = kind ? kind->objName : "";
    // The local position and rotation are reset after the parent is set, because they are relative
    // to it; the object then sits exactly at the hand.
    object.setParent(handParent.get(), false);
    object.transform().setLocalPosition({});
    object.transform().setLocalRotation(engine::Quat::identity());
    setBody(object, true);
    AudioManager::request(&AudioManager::documanKeep, kDocumentVolume, 0);
}

void DragDropScript::release() {
    if (TipsManagersForDesk* tips = TipsManagersForDesk::Instance.get())
        tips->CloseDragDocumantTips();
    dragBool = false;
    dragged = false;

    engine::GameObject* receiver = pointed();
    // Papers is what marks an object as a receiver. Without it the object simply drops, stamped or
    // not.
    Papers* papers = receiver ? receiver->getComponent<Papers>() : nullptr;
    if (!papers) {
        letGo();
        AudioManager::request(&AudioManager::documanDrop, kDocumentVolume, 0);
        return;
    }
    const Passport* passport = targetObj->getComponent<Passport>();
    // A null passport means some other object, which needs no stamp. With both flags false the
    // passport falls through to the remark below and the paper count is left unchanged.
    if (!passport || passport->approved || passport->denied) {
        --papers->papersCount;
        GiveTargetObject();
        // A receiver without an Immigrant takes no passport; it must not stay in the hand.
        if (targetObj) {
            letGo();
            AudioManager::request(&AudioManager::documanDrop, kDocumentVolume, 0);
        }
        return;
    }
    letGo();
    AudioManager::request(&AudioManager::documanDrop, kDocumentVolume, 0);
    auto remark = chooseLanguage(store(), {.english = "I forgot to stamp the passport.",
                                           .simplifiedchinese = "我忘记盖上护照了。",
                                           .russian = "Я забыл штамповать паспорт.",
                                           .spanish = "Me olvidé de sellar el pasaporte.",
                                           .german = "Ich habe vergessen, den Pass zu stempeln.",
                                           .portuguese = "Eu esqueci de carimbar o passaporte.",
                                           .french = "J'ai oublié de tamponner le passeport.",
                                           .turkish = "Pasaportu damgalamayı unuttum."});
    // The remark is spoken only if the panel exists and a text was found for the language.
    if (TalkPanel* panel = TalkPanel::Instance.get(); panel && remark)
        panel->Talk(*remark, kRemarkDelay);
}

// The parent is removed before the body is freed, so physics takes over an object that no longer
// hangs at the hand. The reference is cleared even if the object has already gone.
void DragDropScript::letGo() {
    if (engine::GameObject* object = targetObj.get()) {
        object->setParent(nullptr, true);
        setBody(*object, false);
    }
    targetObj = nullptr;
    movingObjName.clear();
}

void DragDropScript::handOver() {
    if (engine::GameObject* object = targetObj.get()) engine().destroy(object);
    targetObj = nullptr;
    movingObjName.clear();
}

void DragDropScript::GiveTargetObject() {
    engine::GameObject* carried = targetObj.get();
    // This method is also registered by name, so it can be called with nothing in the hand.
    if (!carried) return;
    engine::GameObject* receiverObject = pointed();
    Immigrant* receiver = receiverObject ? receiverObject->getComponent<Immigrant>() : nullptr;

    if (const Passport* passport = carried->getComponent<Passport>()) {
        if (passport->approved) {
            // Returning before handOver keeps the passport in targetObj, which is how release
            // learns that it must drop it.
            if (!receiver) return;
            receiver->SetEnumAccess();
            handOver();
            AudioManager::request(&AudioManager::documanGive, kDocumentVolume, 0);
        } else if (passport->denied) {
            if (!receiver) return;
            AudioManager::request(&AudioManager::documanGive, kDocumentVolume, 0);
            // The country must be read before handOver, which destroys the object that owns the
            // passport.
            payQuestBonus(passport->_country);
            receiver->SetEnumReject();
            handOver();
        } else {
            // An unstamped passport stays carried here; release turns such a passport away before
            // it gets this far.
            AudioManager::request(&AudioManager::documanDrop, kDocumentVolume, 0);
        }
        return;
    }

    // Objects other than passports are taken even if the receiver has no Immigrant.
    handOver();
    AudioManager::request(&AudioManager::documanGive, kDocumentVolume, 0);
    const ImmigrantManager* queue = immigrantManager.get();
    const Immigrant* served = queue ? queue->activeImmigrant.get() : nullptr;
    // The Spy marker is looked up on the immigrant now being served, not on the object under the
    // ray. The rejection goes to the latter, and the quest can start even if that is no Immigrant.
    if (!served || !served->gameObject().getComponent<Spy>()) return;
    if (receiver) receiver->SetEnumReject();
    startQuest();
}

// Each quest pays on its own: a passport could in principle match both.
void DragDropScript::payQuestBonus(const std::string& country) {
    const Quests* flags = quests.get();
    if (!flags) return;
    // Money, sound and log line go together for each payment. With both quests running, a denied
    // "Soshi" passport passes only the first test below and earns 5.
    auto pay = [&](const char* line) {
        progress::addMoney(store(), kQuestBonus);
        AudioManager::request(&AudioManager::winCoinSfx, kBonusCoinVolume, 0);
        log(line);
    };
    if (flags->racistGeneralQuest && isSoshi(country))
        pay("Soshi Citizen Denied You give 5 grevne");
    if (flags->medicQuest && isYeleshi(country)) pay("Yeleshi Citizen Denied You give 5 grevne");
}

void DragDropScript::startQuest() {
    const ImmigrantManager* queue = immigrantManager.get();
    const Immigrant* served = queue ? queue->activeImmigrant.get() : nullptr;
    const Quest* quest = served ? served->gameObject().getComponent<Quest>() : nullptr;
    if (!quest) return;
    Quests* flags = quests.get();
    if (quest->questName == "racistgeneral") {
        // The store is marked even when the Quests reference is missing; the flag is what
        // payQuestBonus reads. Any other questName starts nothing.
        progress::markRacistGeneralQuest(store());
        if (flags) flags->racistGeneralQuest = true;
    } else if (quest->questName == "medic") {
        progress::markMedicQuest(store());
        if (flags) flags->medicQuest = true;
    }
}

}  // namespace game
