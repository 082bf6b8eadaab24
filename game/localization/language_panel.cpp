/*
 * Turns button presses into language flags and the flags back into button states. The button
 * methods touch only the store; Update reads it each frame and passes the result to mark, so a
 * language written from elsewhere shows on the panel too. Awake and Start go through the same
 * method as the Simplified Chinese button.
 */
#include "game/localization/language_panel.h"

#include <optional>

#include "game/localization/language_flags.h"
#include "game/progress/progress_keys.h"

namespace game {

void LanguagePanel::describe(engine::TypeBuilder<LanguagePanel>& t) {
    t.field("englishButton", &LanguagePanel::englishButton);
    t.field("simplifiedChineseButton", &LanguagePanel::simplifiedChineseButton);
    t.field("russianButton", &LanguagePanel::russianButton);
    t.field("spanishButton", &LanguagePanel::spanishButton);
    t.field("germanButton", &LanguagePanel::germanButton);
    t.field("portugueseButton", &LanguagePanel::portugueseButton);
    t.field("frenchButton", &LanguagePanel::frenchButton);
    t.field("turkishButton", &LanguagePanel::turkishButton);
    t.field("languageInt", &LanguagePanel::languageInt);
    t.method("EnglishButtonVoid", &LanguagePanel::EnglishButtonVoid);
    t.method("SiplifiedChineseButtonVoid", &LanguagePanel::SiplifiedChineseButtonVoid);
    t.method("RussianButtonVoid", &LanguagePanel::RussianButtonVoid);
    t.method("SpanishButtonVoid", &LanguagePanel::SpanishButtonVoid);
    t.method("GermanButtonVoid", &LanguagePanel::GermanButtonVoid);
    t.method("PortugueseButtonVoid", &LanguagePanel::PortugueseButtonVoid);
    t.method("FrenchButtonVoid", &LanguagePanel::FrenchButtonVoid);
    t.method("TurkishButtonVoid", &LanguagePanel::TurkishButtonVoid);
}
ENGINE_COMPONENT(LanguagePanel);

void LanguagePanel::EnglishButtonVoid() { writeLanguage(store(), kEnglish); }
void LanguagePanel::SiplifiedChineseButtonVoid() { forceSimplifiedChinese(store()); }
void LanguagePanel::RussianButtonVoid() { writeLanguage(store(), kRussian); }
void LanguagePanel::SpanishButtonVoid() { writeLanguage(store(), kSpanish); }
void LanguagePanel::GermanButtonVoid() { writeLanguage(store(), kGerman); }
void LanguagePanel::PortugueseButtonVoid() { writeLanguage(store(), kPortuguese); }
void LanguagePanel::FrenchButtonVoid() { writeLanguage(store(), kFrench); }
void LanguagePanel::TurkishButtonVoid() { writeLanguage(store(), kTurkish); }

// The menu opens in Simplified Chinese: forced once on creation and once more at start.
void LanguagePanel::Awake() { SiplifiedChineseButtonVoid(); }
void LanguagePanel::Start() { SiplifiedChineseButtonVoid(); }

// English is looked at first and any other set flag overrides it, so with several flags set
// (never the game's own doing) the panel marks the first non-English one.
void LanguagePanel::Update() {
    if (progress::languageFlagSet(store(), kEnglish)) mark(kEnglish);
    // Starting the search at index 1 leaves English out. With flags 0 and 3 set, mark(0) runs
    // first and mark(3) then overrides it, leaving Spanish marked; with no flag set neither call
    // runs, and the buttons and languageInt stay as they were.
    if (std::optional<int32_t> other = firstSetLanguage(store(), kSimplifiedChinese)) mark(*other);
}

// The position in this array is the language index that mark compares against, so the order must
// follow LanguageIndex. A button that is not assigned gives a null entry, which mark skips.
std::array<engine::Button*, 8> LanguagePanel::buttons() const {
    return {englishButton.get(), simplifiedChineseButton.get(),
            russianButton.get(), spanishButton.get(),
            germanButton.get(),  portugueseButton.get(),
            frenchButton.get(),  turkishButton.get()};
}

// Sets every assigned button, not just the changed one, so a second call in the same frame fully
// replaces the first.
void LanguagePanel::mark(int32_t language) {
    const std::array<engine::Button*, 8> all = buttons();
    for (int32_t i = 0; i < kLanguageCount; ++i)
        if (engine::Button* button = all[static_cast<size_t>(i)])
            button->interactable = i != language;
    languageInt = language;
}

}  // namespace game
