// The main menu's fixed labels in the current language, rewritten every frame, so a language
// button changes the menu at once. The menu has no English texts: with the English flag set it
// shows the Chinese ones. The language's index is mirrored into the language panel's
// languageInt, which the new-game reset reads. With no flag set nothing changes.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"
#include "engine/ui.h"

namespace game {

class LanguagePanel;

class MenuTranslator : public engine::Behaviour {
public:
    engine::Ref<engine::Text> newGameTxt, continueTxt, optionsTxt, exitTxt, volumeTxt, languageTxt,
        languageTxtInLanguage, closeTxt, closeTxtInLanguage, checkString, checkStart,
        optionsInOptionsTxt, checkCancel;
    engine::Ref<LanguagePanel> languagePanel;

    static void describe(engine::TypeBuilder<MenuTranslator>& t);

protected:
    void Update() override;
};

}  // namespace game
