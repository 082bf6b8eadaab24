/*
 * Offers the name and expiry date of a vaccination permit for selection by passing them to the
 * shared field_selection functions. The component passes itself along with each text reference and
 * tag, while the reset call receives only the comparison object. No selection logic or state
 * change is written out in these bodies.
 */
#include "game/desk/selected_vaccination_permit.h"

#include "engine/ui.h"
#include "game/desk/comparison.h"
#include "game/desk/field_selection.h"

namespace game {

void SelectedVaccinationPermit::NAMEBTN() {
    field_selection::touch(*this, nameText, SelectedType::name);
}
// Uses the same expDate tag as SelectedPermitButton, so expiry dates from both kinds of permit
// arrive under one type.
void SelectedVaccinationPermit::EXPDATEBTN() {
    field_selection::touch(*this, expDateText, SelectedType::expDate);
}

// The reference is resolved on each call, so the reset applies to whatever comparasion refers to
// at that moment.
void SelectedVaccinationPermit::ComparisionInit() {
    field_selection::resetResultBar(comparasion.get());
}

void SelectedVaccinationPermit::DropObj() { field_selection::drop(*this); }

void SelectedVaccinationPermit::describe(engine::TypeBuilder<SelectedVaccinationPermit>& t) {
    t.field("comparasion", &SelectedVaccinationPermit::comparasion);
    t.field("nameText", &SelectedVaccinationPermit::nameText);
    t.field("expDateText", &SelectedVaccinationPermit::expDateText);
    t.field("selectedTransform", &SelectedVaccinationPermit::selectedTransform);
    t.field("selectType", &SelectedVaccinationPermit::selectType);
    t.field("selectedString", &SelectedVaccinationPermit::selectedString);
    t.method("NAMEBTN", &SelectedVaccinationPermit::NAMEBTN);
    t.method("EXPDATEBTN", &SelectedVaccinationPermit::EXPDATEBTN);
    t.method("ComparisionInit", &SelectedVaccinationPermit::ComparisionInit);
    t.method("DropObj", &SelectedVaccinationPermit::DropObj);
}

ENGINE_COMPONENT(SelectedVaccinationPermit);

}  // namespace game
