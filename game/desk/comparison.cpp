/*
 * Compares the fields marked on two held documents along a fixed path each frame: followHand finds
 * the selector and marker of each hand, readSelections copies kind and text out of the selectors,
 * and compareMarked turns the answer of outcome() into a label text and a delayed bar. The label's
 * text doubles as the memory of the last outcome, so changing when it is written or cleared also
 * changes when the bar opens and the sounds play. A held selector is remembered until its document
 * is dropped.
 */
#include "game/desk/comparison.h"

#include <array>

#include "engine/animator.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "game/desk/field_selection.h"
#include "game/desk/selected.h"
#include "game/desk/selected_additional_entry_permit.h"
#include "game/desk/selected_diplomat_entry_permit.h"
#include "game/desk/selected_permit_button.h"
#include "game/desk/selected_vaccination_permit.h"
#include "game/desk/selected_work_permit.h"
#include "game/progress/audio_manager.h"

namespace game {

namespace {

// The document kinds in the order a held document's selector is looked for.
enum Kind { kPassport, kEntryPermit, kAdditional, kDiplomat, kVaccination, kWorkPermit };

// The pairs that can be compared, in priority order: the first pair whose two kinds are both
// held decides.
constexpr std::array<std::array<Kind, 2>, 6> kPairs = {{
    {kPassport, kEntryPermit},
    {kPassport, kAdditional},
    {kEntryPermit, kAdditional},
    {kDiplomat, kPassport},
    {kVaccination, kPassport},
    {kWorkPermit, kPassport},
}};

// If `document` carries a selector of type S among its children, it becomes the held selector
// of its kind and its marker the hand's marker.
template <class S>
bool adopt(const engine::GameObject& document, engine::Ref<S>& held, engine::ObjectRef& marker) {
    // Finding nothing is the normal answer for a document of another kind; `held` and `marker`
    // then stay untouched and followHand tries the next type.
    S* selector = document.getComponentInChildren<S>();
    if (!selector) return false;
    held = selector;
    marker = selector->selectedTransform;
    return true;
}

// If `document` carries a selector of type S, its kind is no longer held.
template <class S>
bool forget(const engine::GameObject& document, engine::Ref<S>& held) {
    // The document only tells the kind. The reference is cleared whichever document's selector it
    // points to; if the other hand holds the same kind, followHand adopts that one again at the
    // next Update.
    if (!document.getComponentInChildren<S>()) return false;
    held = nullptr;
    return true;
}

// Copies the held selector's selection, or "" for both while its marker is hidden.
template <class S>
void read(const engine::Ref<S>& held, std::string& type, std::string& text) {
    const S* selector = held.get();
    // Without a held selector the strings keep their last values. That does not reach a result,
    // since outcome() skips kinds that are not held.
    if (!selector) return;
    const engine::GameObject* marker = selector->selectedTransform.get();
    if (marker && marker->activeSelf()) {
        type = field_selection::kindName(*selector);
        text = selector->selectedString;
    } else {
        type.clear();
        text.clear();
    }
}

void setGreen(engine::GameObject& marker, bool green) {
    if (engine::Animator* animator = marker.getComponent<engine::Animator>())
        animator->setBool("green", green);
}

}  // namespace

void Comparison::Start() {
    // The label stays hidden until ComparingResult shows it for the first outcome.
    if (engine::Text* label = comparingResultText.get()) label->gameObject().setActive(false);
}

void Comparison::Update() {
    // The hands come before readSelections, which reads through the selector references set here.
    // In the other order a document just picked up would be read one frame late.
    followHand(handObj1, selected1);
    followHand(handObj2, selected2);
    readSelections();
    engine::GameObject* marker1 = selected1.get();
    engine::GameObject* marker2 = selected2.get();
    if (marker1 && marker2) {
        // Both markers must be visible for a comparison. As soon as one is hidden, both lose their
        // green and the code falls through to the clearing of the label.
        const bool bothShown = marker1->activeSelf() && marker2->activeSelf();
        setGreen(*marker1, bothShown);
        setGreen(*marker2, bothShown);
        if (bothShown) {
            compareMarked();
            return;
        }
    }
    // Clearing the text forgets the last outcome, so selecting the same two fields again counts as
    // new and plays the whole result sequence once more.
    if (engine::Text* label = comparingResultText.get()) label->text.clear();
}

void Comparison::followHand(const engine::ObjectRef& hand, engine::ObjectRef& marker) {
    const engine::GameObject* document = hand.get();
    if (!document) return;
    // The || chain stops at the first selector found, so one document fills one kind. Hand 2 is
    // followed after hand 1: with two passports, passportSelected ends up as hand 2's while both
    // markers are set, and outcome() finds no pair.
    adopt(*document, passportSelected, marker) || adopt(*document, enterpermitSelected, marker) ||
        adopt(*document, additionalEntryPermitSelected, marker) ||
        adopt(*document, diplomatEntryPermitSelected, marker) ||
        adopt(*document, vaccanationEntryPermitSelected, marker) ||
        adopt(*document, workPermitSelected, marker);
}

void Comparison::readSelections() {
    read(passportSelected, passportSelectedType, passportSelectedString);
    read(enterpermitSelected, enterPermitSelectedType, enterPermitSelectedString);
    read(additionalEntryPermitSelected, additionalEntryPermitSelectedType,
         additionalEntryPermitSelectedString);
    read(diplomatEntryPermitSelected, diplomatEntryPermitSelectedType,
         diplomatEntryPermitSelectedString);
    read(vaccanationEntryPermitSelected, vaccanationEntryPermitSelectedType,
         vaccanationEntryPermitSelectedString);
    read(workPermitSelected, workPermitSelectedType, workPermitSelectedString);
}

void Comparison::compareMarked() {
    engine::Text* label = comparingResultText.get();
    const std::string_view result = outcome();
    // Update comes here on every frame while both markers show. The equality test lets the
    // sequence start once per outcome instead of restarting its wait each frame, which would keep
    // the bar from ever opening.
    if (!label || result.empty() || label->text == result) return;
    // A pending sequence is dropped before the new one starts. If a mismatch turns into a match
    // after 0.5 s, the first wait is cancelled and the bar opens 0.8 s after the change, with the
    // sound for the match.
    StopComparingResultRoutine();
    // Written before the routine starts, because ComparingResult picks its sound from the label's
    // text.
    label->text = result;
    resultRoutine_ = startRoutine(ComparingResult());
}

std::string_view Comparison::outcome() const {
    // The two strings are references to the component's fields, so the table costs no copies; it
    // must not outlive this call.
    struct Selection {
        bool held;
        const std::string& type;
        const std::string& text;
    };
    // Indexed by Kind, so the rows must keep the order of that enumeration. Swapping two rows
    // would compare the wrong documents without any compile error.
    const std::array<Selection, 6> kinds = {{
        {bool(passportSelected), passportSelectedType, passportSelectedString},
        {bool(enterpermitSelected), enterPermitSelectedType, enterPermitSelectedString},
        {bool(additionalEntryPermitSelected), additionalEntryPermitSelectedType,
         additionalEntryPermitSelectedString},
        {bool(diplomatEntryPermitSelected), diplomatEntryPermitSelectedType,
         diplomatEntryPermitSelectedString},
        {bool(vaccanationEntryPermitSelected), vaccanationEntryPermitSelectedType,
         vaccanationEntryPermitSelectedString},
        {bool(workPermitSelected), workPermitSelectedType, workPermitSelectedString},
    }};
    for (const auto& [first, second] : kPairs) {
        const Selection& a = kinds[first];
        const Selection& b = kinds[second];
        if (!a.held || !b.held) continue;
        // The kind is tested before the text: equal texts under different kind names still give
        // kIrrelevant. With expDate on both sides, "12.03.1987" against "12.03.1987" gives
        // kMatched, and one extra blank gives kMissed.
        if (a.type != b.type) return kIrrelevant;
        return a.text == b.text ? kMatched : kMissed;
    }
    // An empty view means no listed pair is held; compareMarked then leaves label and bar as they
    // are.
    return {};
}

engine::Routine Comparison::ComparingResult() {
    AudioManager::request(&AudioManager::dataComporision, 0.5f, 0.2f);
    co_await engine::waitSeconds(kResultDelaySeconds);
    // Looked up after the wait rather than before it, since the label may have gone in the
    // meantime.
    engine::Text* label = comparingResultText.get();
    if (!label) co_return;
    // The bar comes with its text: opened earlier it would stand empty through the wait.
    if (engine::Animator* bar = comparingResultAnim.get()) bar->setBool("open", true);
    label->gameObject().setActive(true);
    // The label's text is read now, not passed in at the start, so the sound agrees with what the
    // player sees.
    if (label->text == kMatched)
        AudioManager::request(&AudioManager::dataMatched, 0.4f, 0);
    else if (label->text == kMissed)
        AudioManager::request(&AudioManager::dataMissed, 0.4f, 0);
    else if (label->text == kIrrelevant)
        AudioManager::request(&AudioManager::dataIrrelevant, 0.4f, 0);
}

engine::Routine Comparison::ComparingOff() {
    co_await engine::waitSeconds(kCloseDelaySeconds);
    if (engine::Animator* bar = comparingResultAnim.get()) bar->setBool("open", false);
    // Only the object is hidden; its text stays. While both selections remain unchanged,
    // compareMarked finds the same outcome there and does not open the bar again.
    if (engine::Text* label = comparingResultText.get()) label->gameObject().setActive(false);
}

void Comparison::ComparingOffer() {
    // A repeated close action starts the wait over: a second one after 0.6 s closes the bar 1.6 s
    // after the first.
    StopComparingOffer();
    offRoutine_ = startRoutine(ComparingOff());
}

void Comparison::StopComparingOffer() {
    stopRoutine(offRoutine_);
    // 0 stands for no routine, as in the fields' initial values.
    offRoutine_ = 0;
}

void Comparison::StopComparingResultRoutine() {
    stopRoutine(resultRoutine_);
    resultRoutine_ = 0;
}

void Comparison::DropItemHand1() { dropHand(handObj1, selected1); }
void Comparison::DropItemHand2() { dropHand(handObj2, selected2); }

void Comparison::dropHand(engine::ObjectRef& hand, engine::ObjectRef& marker) {
    // The kind is found through the document, so this has to run while the hand still refers to
    // it. If the hand were emptied first, the selector and marker would stay remembered.
    if (const engine::GameObject* document = hand.get()) {
        const bool hadSelector = forget(*document, passportSelected) ||
                                 forget(*document, enterpermitSelected) ||
                                 forget(*document, additionalEntryPermitSelected) ||
                                 forget(*document, diplomatEntryPermitSelected) ||
                                 forget(*document, vaccanationEntryPermitSelected) ||
                                 forget(*document, workPermitSelected);
        // A document without a selector never set the marker through followHand, so the marker is
        // left alone.
        if (hadSelector) marker = nullptr;
    }
    hand = nullptr;
}

// ComparingResult and ComparingOff are not registered here: they are coroutines that compareMarked
// and ComparingOffer start, which keep their ids so that they can be stopped.
void Comparison::describe(engine::TypeBuilder<Comparison>& t) {
    t.field("handObj1", &Comparison::handObj1);
    t.field("handObj2", &Comparison::handObj2);
    t.field("passportSelected", &Comparison::passportSelected);
    t.field("enterpermitSelected", &Comparison::enterpermitSelected);
    t.field("additionalEntryPermitSelected", &Comparison::additionalEntryPermitSelected);
    t.field("diplomatEntryPermitSelected", &Comparison::diplomatEntryPermitSelected);
    t.field("vaccanationEntryPermitSelected", &Comparison::vaccanationEntryPermitSelected);
    t.field("workPermitSelected", &Comparison::workPermitSelected);
    t.field("passportSelectedType", &Comparison::passportSelectedType);
    t.field("enterPermitSelectedType", &Comparison::enterPermitSelectedType);
    t.field("additionalEntryPermitSelectedType", &Comparison::additionalEntryPermitSelectedType);
    t.field("diplomatEntryPermitSelectedType", &Comparison::diplomatEntryPermitSelectedType);
    t.field("vaccanationEntryPermitSelectedType", &Comparison::vaccanationEntryPermitSelectedType);
    t.field("workPermitSelectedType", &Comparison::workPermitSelectedType);
    t.field("passportSelectedString", &Comparison::passportSelectedString);
    t.field("enterPermitSelectedString", &Comparison::enterPermitSelectedString);
    t.field("additionalEntryPermitSelectedString",
            &Comparison::additionalEntryPermitSelectedString);
    t.field("diplomatEntryPermitSelectedString", &Comparison::diplomatEntryPermitSelectedString);
    t.field("vaccanationEntryPermitSelectedString",
            &Comparison::vaccanationEntryPermitSelectedString);
    t.field("workPermitSelectedString", &Comparison::workPermitSelectedString);
    t.field("selected1", &Comparison::selected1);
    t.field("selected2", &Comparison::selected2);
    t.field("comparingResultText", &Comparison::comparingResultText);
    t.field("comparingResultAnim", &Comparison::comparingResultAnim);
    t.method("ComparingOffer", &Comparison::ComparingOffer);
    t.method("StopComparingOffer", &Comparison::StopComparingOffer);
    t.method("StopComparingResultRoutine", &Comparison::StopComparingResultRoutine);
    t.method("DropItemHand1", &Comparison::DropItemHand1);
    t.method("DropItemHand2", &Comparison::DropItemHand2);
}

ENGINE_COMPONENT(Comparison);

}  // namespace game
