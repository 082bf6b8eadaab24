// The immigrant's lines and reason in the eight languages, as authored in the scene. When the
// immigrant is set up, the chosen language's eight lines are copied into its Dialog and its
// reason into its Reason (if it has one). With no language flag set nothing is copied and the
// scene's own texts stay.
//
// Lives on the immigrant's object, next to its Dialog and Reason.
#pragma once

#include <array>
#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class Dialog;
class Reason;

class DialogAndReasonTranslator : public engine::Behaviour {
public:
    // Taken from the same object at set-up; `reason` stays empty without a Reason.
    engine::Ref<Dialog> dialog;
    engine::Ref<Reason> reason;

    std::string eng1Txt, eng2Txt, eng3Txt, eng4Txt, eng5Txt, eng6Txt, eng7Txt, eng8Txt, engReason;
    std::string chi1Txt, chi2Txt, chi3Txt, chi4Txt, chi5Txt, chi6Txt, chi7Txt, chi8Txt, chiReason;
    std::string rus1Txt, rus2Txt, rus3Txt, rus4Txt, rus5Txt, rus6Txt, rus7Txt, rus8Txt, rusReason;
    std::string spa1Txt, spa2Txt, spa3Txt, spa4Txt, spa5Txt, spa6Txt, spa7Txt, spa8Txt, spaReason;
    std::string ger1Txt, ger2Txt, ger3Txt, ger4Txt, ger5Txt, ger6Txt, ger7Txt, ger8Txt, gerReason;
    std::string por1Txt, por2Txt, por3Txt, por4Txt, por5Txt, por6Txt, por7Txt, por8Txt, porReason;
    std::string fre1Txt, fre2Txt, fre3Txt, fre4Txt, fre5Txt, fre6Txt, fre7Txt, fre8Txt, freReason;
    std::string tur1Txt, tur2Txt, tur3Txt, tur4Txt, tur5Txt, tur6Txt, tur7Txt, tur8Txt, turReason;

    static void describe(engine::TypeBuilder<DialogAndReasonTranslator>& t);

protected:
    void Awake() override;

private:
    // One language's eight lines then its reason, as members of this class.
    using Texts = std::array<std::string DialogAndReasonTranslator::*, 9>;
    static const std::array<Texts, 8>& textsByLanguage();
};

}  // namespace game
