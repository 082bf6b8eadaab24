/*
 * Routes touches on a document's field buttons to the shared field_selection functions, passing
 * the component itself, the touched field's label and the kind that field is compared as. The
 * selection therefore lives in each component's own selectType and selectedString, one at a time,
 * while the logic is shared between document types. The handlers and fields are then listed by
 * name for the engine's type registry.
 */
#include "game/desk/selected.h"

#include "engine/ui.h"
#include "game/desk/comparison.h"
#include "game/desk/field_selection.h"

namespace game {

// Label and kind have to stay paired in each handler: genderText passed with SelectedType::name
// would offer a gender as a name.
void Selected::NAMEBTN() { field_selection::touch(*this, nameText, SelectedType::name); }
void Selected::GENDERBTN() { field_selection::touch(*this, genderText, SelectedType::gender); }
void Selected::EXPDATEBTN() { field_selection::touch(*this, expDateText, SelectedType::expDate); }
void Selected::COUNTRYBTN() { field_selection::touch(*this, countryText, SelectedType::country); }
void Selected::PASAPORTBTN() {
    field_selection::touch(*this, passportNumberText, SelectedType::passportNumber);
}

void Selected::ComparisionInit() { field_selection::resetResultBar(comparasion.get()); }

void Selected::DropObj() { field_selection::drop(*this); }

// Each string is the member's exact spelling, so renaming a member means changing its string too.
void Selected::describe(engine::TypeBuilder<Selected>& t) {
    t.field("comparasion", &Selected::comparasion);
    t.field("nameText", &Selected::nameText);
    t.field("genderText", &Selected::genderText);
    t.field("expDateText", &Selected::expDateText);
    t.field("countryText", &Selected::countryText);
    t.field("passportNumberText", &Selected::passportNumberText);
    t.field("selectedTransform", &Selected::selectedTransform);
    t.field("selectType", &Selected::selectType);
    t.field("selectedString", &Selected::selectedString);
    t.method("NAMEBTN", &Selected::NAMEBTN);
    t.method("GENDERBTN", &Selected::GENDERBTN);
    t.method("EXPDATEBTN", &Selected::EXPDATEBTN);
    t.method("COUNTRYBTN", &Selected::COUNTRYBTN);
    t.method("PASAPORTBTN", &Selected::PASAPORTBTN);
    t.method("ComparisionInit", &Selected::ComparisionInit);
    t.method("DropObj", &Selected::DropObj);
}

ENGINE_COMPONENT(Selected);

}  // namespace game
