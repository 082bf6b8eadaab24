/*
 * Connects the diplomat entry permit's four field buttons, for name, expiry date, country and
 * passport number, to the field_selection functions used by the other documents. Each handler
 * supplies its own label and kind along with the component that holds the selection. The reset of
 * the result bar goes through the comparison, and the drop through the component.
 */
#include "game/desk/selected_diplomat_entry_permit.h"

#include "engine/ui.h"
#include "game/desk/comparison.h"
#include "game/desk/field_selection.h"

namespace game {

void SelectedDiplomatEntryPermit::NAMEBTN() {
    field_selection::touch(*this, nameText, SelectedType::name);
}
// The label here is expdateText with a small d, unlike expDateText in Selected; the kind is still
// expDate, so the two documents' dates share a kind name.
void SelectedDiplomatEntryPermit::ExpDateBTN() {
    field_selection::touch(*this, expdateText, SelectedType::expDate);
}
void SelectedDiplomatEntryPermit::CountryBTN() {
    field_selection::touch(*this, countryText, SelectedType::country);
}
void SelectedDiplomatEntryPermit::PASAPORTBTN() {
    field_selection::touch(*this, passportNumberText, SelectedType::passportNumber);
}

void SelectedDiplomatEntryPermit::ComparisionInit() {
    field_selection::resetResultBar(comparasion.get());
}

// Needs no label or kind, since the component itself holds the current selection.
void SelectedDiplomatEntryPermit::DropObj() { field_selection::drop(*this); }

// These names differ from Selected's in letter case, such as CountryBTN against COUNTRYBTN, so
// entries copied between the two classes would not match the members.
void SelectedDiplomatEntryPermit::describe(engine::TypeBuilder<SelectedDiplomatEntryPermit>& t) {
    t.field("comparasion", &SelectedDiplomatEntryPermit::comparasion);
    t.field("nameText", &SelectedDiplomatEntryPermit::nameText);
    t.field("expdateText", &SelectedDiplomatEntryPermit::expdateText);
    t.field("countryText", &SelectedDiplomatEntryPermit::countryText);
    t.field("passportNumberText", &SelectedDiplomatEntryPermit::passportNumberText);
    t.field("selectedTransform", &SelectedDiplomatEntryPermit::selectedTransform);
    t.field("selectType", &SelectedDiplomatEntryPermit::selectType);
    t.field("selectedString", &SelectedDiplomatEntryPermit::selectedString);
    t.method("NAMEBTN", &SelectedDiplomatEntryPermit::NAMEBTN);
    t.method("ExpDateBTN", &SelectedDiplomatEntryPermit::ExpDateBTN);
    t.method("CountryBTN", &SelectedDiplomatEntryPermit::CountryBTN);
    t.method("PASAPORTBTN", &SelectedDiplomatEntryPermit::PASAPORTBTN);
    t.method("ComparisionInit", &SelectedDiplomatEntryPermit::ComparisionInit);
    t.method("DropObj", &SelectedDiplomatEntryPermit::DropObj);
}

ENGINE_COMPONENT(SelectedDiplomatEntryPermit);

}  // namespace game
