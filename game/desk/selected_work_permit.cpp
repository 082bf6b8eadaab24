/*
 * Offers the name, job and validity date of a work permit for selection through the shared
 * field_selection functions. Each button method supplies the component, a text reference and a
 * tag; the reset and drop methods are plain forwards as well. A further selectable field needs a
 * text member, a method with its own tag, and an entry for both in describe.
 */
#include "game/desk/selected_work_permit.h"

#include "engine/ui.h"
#include "game/desk/comparison.h"
#include "game/desk/field_selection.h"

namespace game {

void SelectedWorkPermit::NAMEBTN() { field_selection::touch(*this, nameText, SelectedType::name); }
void SelectedWorkPermit::JobBTN() { field_selection::touch(*this, jobText, SelectedType::job); }
// The date is tagged validity, not the expDate that the other two permits use, so the two remain
// distinct types.
void SelectedWorkPermit::DateOfValidityBTN() {
    field_selection::touch(*this, validityText, SelectedType::validity);
}

void SelectedWorkPermit::ComparisionInit() { field_selection::resetResultBar(comparasion.get()); }

void SelectedWorkPermit::DropObj() { field_selection::drop(*this); }

void SelectedWorkPermit::describe(engine::TypeBuilder<SelectedWorkPermit>& t) {
    t.field("comparasion", &SelectedWorkPermit::comparasion);
    t.field("nameText", &SelectedWorkPermit::nameText);
    t.field("jobText", &SelectedWorkPermit::jobText);
    t.field("validityText", &SelectedWorkPermit::validityText);
    t.field("selectedTransform", &SelectedWorkPermit::selectedTransform);
    t.field("selectType", &SelectedWorkPermit::selectType);
    t.field("selectedString", &SelectedWorkPermit::selectedString);
    t.method("NAMEBTN", &SelectedWorkPermit::NAMEBTN);
    t.method("JobBTN", &SelectedWorkPermit::JobBTN);
    t.method("DateOfValidityBTN", &SelectedWorkPermit::DateOfValidityBTN);
    t.method("ComparisionInit", &SelectedWorkPermit::ComparisionInit);
    t.method("DropObj", &SelectedWorkPermit::DropObj);
}

ENGINE_COMPONENT(SelectedWorkPermit);

}  // namespace game
