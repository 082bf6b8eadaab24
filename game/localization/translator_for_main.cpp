/*
 * Writes three options labels once at start, passing each label and its eight texts through
 * translate, which leaves the label alone if no language is chosen.
 */
#include "game/localization/translator_for_main.h"

#include <optional>
#include <string>

#include "game/localization/localized_text.h"

namespace game {

namespace {

void translate(const engine::PreferencesStore& store, const engine::Ref<engine::Text>& label,
               const LocalizedText& texts) {
    engine::Text* t = label.get();
    // A missing label ends the call before any language flag is read.
    if (!t) return;
    if (std::optional<std::string> text = chooseLanguage(store, texts)) t->text = *text;
}

}  // namespace

void TranslatorForMain::describe(engine::TypeBuilder<TranslatorForMain>& t) {
    t.field("optionsTxt", &TranslatorForMain::optionsTxt);
    t.field("resolutionTxt", &TranslatorForMain::resolutionTxt);
    t.field("graphicsTxt", &TranslatorForMain::graphicsTxt);
    t.field("fullscreenTxt", &TranslatorForMain::fullscreenTxt);
    t.field("volumeTxt", &TranslatorForMain::volumeTxt);
    t.field("closeTxt", &TranslatorForMain::closeTxt);
}
ENGINE_COMPONENT(TranslatorForMain);

void TranslatorForMain::Start() {
    // The braces fill LocalizedText by position, from English to Turkish, so the order of the
    // strings decides which language each belongs to. The literals outlive the call, as the views
    // require.
    translate(store(), optionsTxt,
              {"Options", "选项", "Опции", "Opciones", "Optionen", "Opções", "Options", "Ayarlar"});
    translate(store(), volumeTxt,
              {"Volume", "音量设定", "Настройка громкости", "Ajuste de volumen",
               "Lautstärkeeinstellung", "Configuração de volume", "Réglage du volume", "Ses"});
    translate(store(), closeTxt,
              {"Close", "关", "Близко", "Cerrar", "Schließen", "Perto", "Fermer", "Kapat"});
}

}  // namespace game
