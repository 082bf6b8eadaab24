// The comparison of two held documents' fields. While the player holds a document in each
// hand (PlayerDeskController) and has selected one field on each (the documents' field
// selectors), it tells every frame whether the two fields are of the same kind and, if so,
// whether their texts are equal, and shows the outcome on the result bar with a sound. It is
// an aid for the player only: nothing in a verdict or a penalty depends on it.
//
// Kinds are compared by name, so the passport's expDate and the entry permit's expDate are
// one kind although their enumerations number them differently. Texts are compared exactly:
// letter case and trailing blanks count. Of the six document kinds in the hands, the first
// pair of this list decides what is compared: passport and entry permit; passport and
// additional entry permit; entry permit and additional entry permit; diplomat permit and
// passport; vaccination certificate and passport; work permit and passport. Any other pair
// (two passports, a diplomat permit and an entry permit) gives no result.
//
// One per scene, on the desk. The documents, selectors and markers belong to the scene; this
// component only refers to them.
#pragma once

#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/routine.h"
#include "engine/type_registry.h"

namespace engine {
class Text;
class Animator;
}  // namespace engine

namespace game {

class Selected;
class SelectedPermitButton;
class SelectedAdditionalEntryPermit;
class SelectedDiplomatEntryPermit;
class SelectedVaccinationPermit;
class SelectedWorkPermit;

class Comparison : public engine::Behaviour {
public:
    // The result label's texts, the same in every language.
    static constexpr std::string_view kMatched = "数据匹配!";
    static constexpr std::string_view kMissed = "数据不匹配!";
    static constexpr std::string_view kIrrelevant = "选项不对应!";
    // From a new outcome to the label and its sound; from the close action to hiding the bar.
    static constexpr float kResultDelaySeconds = 0.8f;
    static constexpr float kCloseDelaySeconds = 1.0f;

    // The documents in hand 1 and hand 2, or none (written by the desk).
    engine::ObjectRef handObj1, handObj2;
    // The selector of the held document of each kind, or none.
    engine::Ref<Selected> passportSelected;
    engine::Ref<SelectedPermitButton> enterpermitSelected;
    engine::Ref<SelectedAdditionalEntryPermit> additionalEntryPermitSelected;
    engine::Ref<SelectedDiplomatEntryPermit> diplomatEntryPermitSelected;
    engine::Ref<SelectedVaccinationPermit> vaccanationEntryPermitSelected;
    engine::Ref<SelectedWorkPermit> workPermitSelected;
    // Each kind's selection: the kind name and the text; "" while its marker is hidden.
    std::string passportSelectedType, enterPermitSelectedType, additionalEntryPermitSelectedType,
        diplomatEntryPermitSelectedType, vaccanationEntryPermitSelectedType, workPermitSelectedType;
    std::string passportSelectedString, enterPermitSelectedString,
        additionalEntryPermitSelectedString, diplomatEntryPermitSelectedString,
        vaccanationEntryPermitSelectedString, workPermitSelectedString;
    // The selection markers of the hand 1 and hand 2 documents.
    engine::ObjectRef selected1, selected2;
    // The result label; its object is shown and hidden as a whole.
    engine::Ref<engine::Text> comparingResultText;
    // The result bar: flag "open", trigger "reset".
    engine::Ref<engine::Animator> comparingResultAnim;

    // Plays the comparing sound, then 0.8 s later opens the bar with the label shown and the
    // outcome's sound: the bar never stands open without its text.
    engine::Routine ComparingResult();
    // Waits 1 s, then closes the bar and hides the label.
    engine::Routine ComparingOff();
    // The bar's close action (ObjectChecherBar): starts ComparingOff.
    void ComparingOffer();
    void StopComparingOffer();
    void StopComparingResultRoutine();
    // The desk put down the document of that hand: its selection is forgotten.
    void DropItemHand1();
    void DropItemHand2();

    static void describe(engine::TypeBuilder<Comparison>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void followHand(const engine::ObjectRef& hand, engine::ObjectRef& marker);
    void dropHand(engine::ObjectRef& hand, engine::ObjectRef& marker);
    void readSelections();
    void compareMarked();
    // The outcome of the first pair held in the priority order, or "" when no pair is held.
    std::string_view outcome() const;

    engine::RoutineId resultRoutine_ = 0;
    engine::RoutineId offRoutine_ = 0;
};

}  // namespace game
