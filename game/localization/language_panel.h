// The language panel of the main menu: eight buttons, one per language, that write the
// language flags, and the per-frame marking of the current language.
//
// The panel forces Simplified Chinese when it is created and again when it starts, so the
// menu always opens in Simplified Chinese. Each frame it makes the current language's button
// non-interactable and the seven others interactable, and mirrors the language in
// languageInt, which the new-game reset reads.
#pragma once

#include <array>
#include <cstdint>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/type_registry.h"
#include "engine/ui.h"

namespace game {

class LanguagePanel : public engine::Behaviour {
public:
    // The eight buttons, in the fixed language order (scene-assigned).
    engine::Ref<engine::Button> englishButton;
    engine::Ref<engine::Button> simplifiedChineseButton;
    engine::Ref<engine::Button> russianButton;
    engine::Ref<engine::Button> spanishButton;
    engine::Ref<engine::Button> germanButton;
    engine::Ref<engine::Button> portugueseButton;
    engine::Ref<engine::Button> frenchButton;
    engine::Ref<engine::Button> turkishButton;

    // The index of the current language (0 to 7), rewritten each frame from the flags; keeps
    // its last value while no flag is set.
    int32_t languageInt = 0;

    static void describe(engine::TypeBuilder<LanguagePanel>& t);

    // Each writes all eight flags: 50 for its language, 0 for the others.
    void EnglishButtonVoid();
    // Also the forcing of Simplified Chinese, called by the panel itself and by the menu.
    void SiplifiedChineseButtonVoid();
    void RussianButtonVoid();
    void SpanishButtonVoid();
    void GermanButtonVoid();
    void PortugueseButtonVoid();
    void FrenchButtonVoid();
    void TurkishButtonVoid();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::array<engine::Button*, 8> buttons() const;
    // Makes `language`'s button non-interactable and the others interactable.
    void mark(int32_t language);
};

}  // namespace game
