#include "game/immigrants/dialog_and_reason_translator.h"

#include "engine/object.h"
#include "game/immigrants/dialog.h"
#include "game/immigrants/reason.h"
#include "game/localization/language_flags.h"

namespace game {

namespace {

using T = DialogAndReasonTranslator;

// The language prefixes of the field names, in the fixed language order.
constexpr std::array<const char*, kLanguageCount> kPrefixes = {"eng", "chi", "rus", "spa",
                                                               "ger", "por", "fre", "tur"};
constexpr size_t kReasonIndex = Dialog::kLineCount;  // after the eight lines

}  // namespace

const std::array<T::Texts, kLanguageCount>& T::textsByLanguage() {
    static const std::array<Texts, kLanguageCount> kTexts = {{
        {&T::eng1Txt, &T::eng2Txt, &T::eng3Txt, &T::eng4Txt, &T::eng5Txt, &T::eng6Txt, &T::eng7Txt,
         &T::eng8Txt, &T::engReason},
        {&T::chi1Txt, &T::chi2Txt, &T::chi3Txt, &T::chi4Txt, &T::chi5Txt, &T::chi6Txt, &T::chi7Txt,
         &T::chi8Txt, &T::chiReason},
        {&T::rus1Txt, &T::rus2Txt, &T::rus3Txt, &T::rus4Txt, &T::rus5Txt, &T::rus6Txt, &T::rus7Txt,
         &T::rus8Txt, &T::rusReason},
        {&T::spa1Txt, &T::spa2Txt, &T::spa3Txt, &T::spa4Txt, &T::spa5Txt, &T::spa6Txt, &T::spa7Txt,
         &T::spa8Txt, &T::spaReason},
        {&T::ger1Txt, &T::ger2Txt, &T::ger3Txt, &T::ger4Txt, &T::ger5Txt, &T::ger6Txt, &T::ger7Txt,
         &T::ger8Txt, &T::gerReason},
        {&T::por1Txt, &T::por2Txt, &T::por3Txt, &T::por4Txt, &T::por5Txt, &T::por6Txt, &T::por7Txt,
         &T::por8Txt, &T::porReason},
        {&T::fre1Txt, &T::fre2Txt, &T::fre3Txt, &T::fre4Txt, &T::fre5Txt, &T::fre6Txt, &T::fre7Txt,
         &T::fre8Txt, &T::freReason},
        {&T::tur1Txt, &T::tur2Txt, &T::tur3Txt, &T::tur4Txt, &T::tur5Txt, &T::tur6Txt, &T::tur7Txt,
         &T::tur8Txt, &T::turReason},
    }};
    return kTexts;
}

void T::Awake() {
    dialog = getComponent<Dialog>();
    reason = getComponent<Reason>();
    const std::optional<int32_t> language = firstSetLanguage(store());
    if (!language) return;  // no flag set: the scene's own texts stay
    const Texts& texts = textsByLanguage()[*language];
    if (Dialog* d = dialog.get())
        for (int k = 1; k <= Dialog::kLineCount; ++k) d->line(k) = this->*texts[k - 1];
    if (Reason* r = reason.get()) r->reason = this->*texts[kReasonIndex];
}

// The 72 strings are declared language by language, each language's eight lines then its
// reason, and are named from the same table the copying uses, so the two cannot drift apart.
void T::describe(engine::TypeBuilder<T>& t) {
    t.field("dialog", &T::dialog);
    t.field("reason", &T::reason);
    for (int language = 0; language < kLanguageCount; ++language) {
        const Texts& texts = textsByLanguage()[language];
        const std::string prefix = kPrefixes[language];
        for (int k = 1; k <= Dialog::kLineCount; ++k)
            t.field(prefix + std::to_string(k) + "Txt", texts[k - 1]);
        t.field(prefix + "Reason", texts[kReasonIndex]);
    }
}

ENGINE_COMPONENT(DialogAndReasonTranslator);

}  // namespace game
