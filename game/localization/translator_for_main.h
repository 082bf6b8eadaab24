// The game scene's options labels in the current language, set once when the scene starts
// (the language cannot change inside the game scene). Only the title, the volume and the close
// labels are translated; the resolution, graphics and full-screen labels keep the scene's text.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"
#include "engine/ui.h"

namespace game {

class TranslatorForMain : public engine::Behaviour {
public:
    engine::Ref<engine::Text> optionsTxt, resolutionTxt, graphicsTxt, fullscreenTxt, volumeTxt,
        closeTxt;

    static void describe(engine::TypeBuilder<TranslatorForMain>& t);

protected:
    void Start() override;
};

}  // namespace game
