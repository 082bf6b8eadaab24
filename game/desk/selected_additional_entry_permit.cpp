/*
 * Gives the additional entry permit its three field buttons, for name, country and passport
 * number, by forwarding each touch to the field_selection functions shared with the other
 * documents. A touch changes this component's single selection, ComparisionInit acts on the
 * comparison's result bar, and DropObj clears the selection when the permit is put down.
 */
#include "game/desk/selected_additional_entry_permit.h"

#include "engine/ui.h"
#include "game/desk/comparison.h"
#include "game/desk/field_selection.h"

namespace game {

void SelectedAdditionalEntryPermit::NAMEBTN() {
    field_selection::touch(*this, nameText, SelectedType::name);
}
void SelectedAdditionalEntryPermit::CountryBTN() {
    field_selection::touch(*this, countryText, SelectedType::country);
}
// The kind is the enumerator after country: empty is 0, name 1, expDate 2, country 3 and
// passportNumber 4. The header's name list follows the same order, so both must change together.
void SelectedAdditionalEntryPermit::PASAPORTBTN() {
    field_selection::touch(*this, passportNumberText, SelectedType::passportNumber);
}

// Hands over the comparison alone, not this component; removing the selection is left to DropObj.
void SelectedAdditionalEntryPermit::ComparisionInit() {
    field_selection::resetResultBar(comparasion.get());
}

void SelectedAdditionalEntryPermit::DropObj() { field_selection::drop(*this); }

void SelectedAdditionalEntryPermit::describe(
    engine::TypeBuilder<SelectedAdditionalEntryPermit>& t) {
    t.field("comparasion", &SelectedAdditionalEntryPermit::comparasion);
    t.field("nameText", &SelectedAdditionalEntryPermit::nameText);
    t.field("countryText", &SelectedAdditionalEntryPermit::countryText);
    t.field("passportNumberText", &SelectedAdditionalEntryPermit::passportNumberText);
    t.field("selectedTransform", &SelectedAdditionalEntryPermit::selectedTransform);
    t.field("selectType", &SelectedAdditionalEntryPermit::selectType);
    t.field("selectedString", &SelectedAdditionalEntryPermit::selectedString);
    t.method("NAMEBTN", &SelectedAdditionalEntryPermit::NAMEBTN);
    t.method("CountryBTN", &SelectedAdditionalEntryPermit::CountryBTN);
    t.method("PASAPORTBTN", &SelectedAdditionalEntryPermit::PASAPORTBTN);
    t.method("ComparisionInit", &SelectedAdditionalEntryPermit::ComparisionInit);
    t.method("DropObj", &SelectedAdditionalEntryPermit::DropObj);
}

ENGINE_COMPONENT(SelectedAdditionalEntryPermit);

}  // namespace game
