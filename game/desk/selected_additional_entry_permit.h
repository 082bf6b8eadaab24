// The additional entry permit's field selector: a touch on one of the document's field buttons
// selects that field for the comparison, and a touch on the selected field again removes the
// selection. Kinds are compared by name with the other document's selection (Comparison).
//
// The permit carries no date field, so no button selects expDate.
//
// Lives on the additional entry permit's canvas (a child of the document); the labels and the
// marker are UI objects on that canvas and belong to the document.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {
class Text;
}

namespace game {

class Comparison;

class SelectedAdditionalEntryPermit : public engine::Behaviour {
public:
    enum class SelectedType { empty, name, expDate, country, passportNumber };

    engine::Ref<Comparison> comparasion;
    // The fields' labels; their texts are the document's data.
    engine::Ref<engine::Text> nameText, countryText, passportNumberText;
    // The selection marker, shown over the selected field; its animator has the flag "green".
    engine::ObjectRef selectedTransform;
    SelectedType selectType = SelectedType::empty;
    std::string selectedString;  // the selected field's text when it was touched; "" for none

    void NAMEBTN();      // selects nameText's field as name
    void CountryBTN();   // selects countryText's field as country
    void PASAPORTBTN();  // selects passportNumberText's field as passportNumber
    // Stops the result bar and hides its label.
    void ComparisionInit();
    // The document is put down on the table: the selection is removed.
    void DropObj();

    static void describe(engine::TypeBuilder<SelectedAdditionalEntryPermit>& t);
};

}  // namespace game

ENGINE_ENUM_NAMES(game::SelectedAdditionalEntryPermit::SelectedType, "empty", "name", "expDate",
                  "country", "passportNumber");
