/*
 * Forwards the actions of a permit's four selectable fields to the shared field_selection
 * functions. Each button method hands over the component itself, one text reference and the
 * SelectedType tag for that field, so the methods differ only in the last two. Resetting the
 * result bar and dropping go the same way, and none of these bodies writes the selection fields
 * directly.
 */
#include "game/desk/selected_permit_button.h"

#include "engine/ui.h"
#include "game/desk/comparison.h"
#include "game/desk/field_selection.h"

namespace game {

// Text reference and tag must name the same field, since the pair is all that tells touch which
// field was chosen.
void SelectedPermitButton::NAMEBTN() {
    field_selection::touch(*this, nameText, SelectedType::name);
}
void SelectedPermitButton::EXPDATEBTN() {
    field_selection::touch(*this, expDateText, SelectedType::expDate);
}
void SelectedPermitButton::PURPOSEBTN() {
    field_selection::touch(*this, purposeText, SelectedType::purpose);
}
void SelectedPermitButton::PASAPORTBTN() {
    field_selection::touch(*this, passportNumberText, SelectedType::passportNumber);
}

void SelectedPermitButton::ComparisionInit() { field_selection::resetResultBar(comparasion.get()); }

void SelectedPermitButton::DropObj() { field_selection::drop(*this); }

// The strings are the registered names, odd spellings included; renaming a member does not change
// its string.
void SelectedPermitButton::describe(engine::TypeBuilder<SelectedPermitButton>& t) {
    t.field("comparasion", &SelectedPermitButton::comparasion);
    t.field("nameText", &SelectedPermitButton::nameText);
    t.field("expDateText", &SelectedPermitButton::expDateText);
    t.field("purposeText", &SelectedPermitButton::purposeText);
    t.field("passportNumberText", &SelectedPermitButton::passportNumberText);
    t.field("selectedTransform", &SelectedPermitButton::selectedTransform);
    t.field("selectType", &SelectedPermitButton::selectType);
    t.field("selectedString", &SelectedPermitButton::selectedString);
    t.method("NAMEBTN", &SelectedPermitButton::NAMEBTN);
    t.method("EXPDATEBTN", &SelectedPermitButton::EXPDATEBTN);
    t.method("PURPOSEBTN", &SelectedPermitButton::PURPOSEBTN);
    t.method("PASAPORTBTN", &SelectedPermitButton::PASAPORTBTN);
    t.method("ComparisionInit", &SelectedPermitButton::ComparisionInit);
    t.method("DropObj", &SelectedPermitButton::DropObj);
}

ENGINE_COMPONENT(SelectedPermitButton);

}  // namespace game
