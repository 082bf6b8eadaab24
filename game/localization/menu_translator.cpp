/*
 * Copies one row of a fixed text table into the menu labels on every update. The first set
 * language flag gives the row number, and write puts each text into its label if that label is
 * present. The same number then goes to the language panel, so the labels and the panel follow one
 * reading of the flags.
 */
#include "game/localization/menu_translator.h"

#include <optional>

#include "game/localization/language_flags.h"
#include "game/localization/language_panel.h"

namespace game {

namespace {

// One table row. The rows are filled by position, so a member added or moved here needs the same
// change in all eight rows; otherwise texts land in the wrong labels. The pointers refer to string
// literals, which live as long as the program.
struct MenuTexts {
    const char *newGame, *continueGame, *options, *exit, *volume, *language, *close, *start,
        *cancel, *question;
};

// In the fixed language order; the English entry holds the Chinese texts.
constexpr MenuTexts kMenuTexts[kLanguageCount] = {
    {"新游戏", "继续", "选项", "退出", "音量设定", "语言", "关", "开始", "取消",
     "你确定要开始新游戏吗？您的所有进度都将被删除"},
    {"新游戏", "继续", "选项", "退出", "音量设定", "语言", "关", "开始", "取消",
     "你确定要开始新游戏吗？您的所有进度都将被删除"},
    {"Новая игра", "Продолжить", "Опции", "Выход", "Настройка громкости", "Язык", "Близко",
     "Начните", "Отменить",
     "Вы уверены, что хотите начать новую игру?Все ваши успехи будут удалены"},
    {"Nuevo juego", "Continuar", "Opciones", "Salida", "Ajuste de volumen", "Idioma", "Cerrar",
     "Comienzo", "Cancelar",
     "Estás seguro de que quieres comenzar un nuevo juego?Todo el progreso que tengas será "
     "eliminado"},
    {"Neues Spiel", "Fortsetzen", "Optionen", "Ausgang", "Lautstärkeeinstellung", "Sprache",
     "Schließen", "Start", "Stornieren",
     "Möchten Sie wirklich ein neues Spiel starten?Alle Fortschritte, die Sie haben, werden "
     "gelöscht"},
    {"Novo jogo", "Continuar", "Opções", "Saída", "Configuração de volume", "Língua", "Perto",
     "Começar", "Cancelar",
     "Tem certeza de que deseja começar um novo jogo?Todo o progresso que você tiver será "
     "excluído"},
    {"Nouveau jeu", "Continuer", "Options", "Sortie", "Réglage du volume", "La langue", "Fermer",
     "Début", "Annuler",
     "Êtes-vous sûr de vouloir commencer un nouveau jeu?Tous les progrès que vous avez seront "
     "supprimés"},
    {"Yeni Oyun", "Devam et", "Ayarlar", "Çıkış", "Ses", "Dil", "Kapat", "Başlat", "Vazgeç",
     "Yeni bir oyuna başlamak istediğinize emin misiniz?Sahip olduğunuz tüm ilerleme silinecek"},
};

// Absent labels are skipped, so a menu may leave some of the references unassigned.
void write(const engine::Ref<engine::Text>& label, const char* text) {
    if (engine::Text* t = label.get()) t->text = text;
}

}  // namespace

void MenuTranslator::describe(engine::TypeBuilder<MenuTranslator>& t) {
    t.field("newGameTxt", &MenuTranslator::newGameTxt);
    t.field("continueTxt", &MenuTranslator::continueTxt);
    t.field("optionsTxt", &MenuTranslator::optionsTxt);
    t.field("exitTxt", &MenuTranslator::exitTxt);
    t.field("volumeTxt", &MenuTranslator::volumeTxt);
    t.field("languageTxt", &MenuTranslator::languageTxt);
    t.field("languageTxtInLanguage", &MenuTranslator::languageTxtInLanguage);
    t.field("closeTxt", &MenuTranslator::closeTxt);
    t.field("closeTxtInLanguage", &MenuTranslator::closeTxtInLanguage);
    t.field("checkString", &MenuTranslator::checkString);
    t.field("checkStart", &MenuTranslator::checkStart);
    t.field("optionsInOptionsTxt", &MenuTranslator::optionsInOptionsTxt);
    t.field("checkCancel", &MenuTranslator::checkCancel);
    t.field("languagePanel", &MenuTranslator::languagePanel);
}
ENGINE_COMPONENT(MenuTranslator);

void MenuTranslator::Update() {
    const std::optional<int32_t> language = firstSetLanguage(store());
    // Returning here leaves the panel's languageInt at its last value too, not only the labels.
    if (!language) return;
    // The index is used without a range check, so firstSetLanguage must return 0 to kLanguageCount
    // - 1. An index of 2, for example, picks the third row, whose newGame is "Новая игра".
    const MenuTexts& texts = kMenuTexts[*language];
    write(newGameTxt, texts.newGame);
    write(continueTxt, texts.continueGame);
    write(optionsTxt, texts.options);
    // The options text serves two labels, as do the language and close texts below, so a change in
    // the table reaches both.
    write(optionsInOptionsTxt, texts.options);
    write(exitTxt, texts.exit);
    write(volumeTxt, texts.volume);
    write(languageTxt, texts.language);
    write(languageTxtInLanguage, texts.language);
    write(closeTxt, texts.close);
    write(closeTxtInLanguage, texts.close);
    write(checkStart, texts.start);
    write(checkCancel, texts.cancel);
    write(checkString, texts.question);
    // The panel gets the index itself, not something derived from the row. Rows 0 and 1 hold the
    // same texts, yet the panel still receives 0 or 1 and can tell the two flags apart.
    if (LanguagePanel* panel = languagePanel.get()) panel->languageInt = *language;
}

}  // namespace game
