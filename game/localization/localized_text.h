// The one rule by which every text site picks its language.
//
// Every player-visible text is written at its site in eight languages and chosen at the
// moment of display:
//
//     if (auto text = chooseLanguage(store(), {.english = "Open",
//                                              .simplifiedchinese = "打开",
//                                              ...
//                                              .turkish = "Aç"}))
//         label->text = *text;
//
// The flags are read in the fixed order (English first, Turkish last) and the first one that
// reads as set wins. When none is set the answer is "no text", and the site then issues
// nothing: a label keeps what it showed, no tooltip or remark is raised, no info label is
// written, while the site's other effects (sounds, animations, state) still happen. There is
// never a fallback to English. A site choosing between two messages (say "Open" or "Close")
// picks the message first and then calls this once, which reads each flag once.
//
// A few sites deviate from the rule on purpose and handle it themselves:
//   - the scene loader's loading label: the English and the Chinese flag both select
//     "载入中..." (there is no English loading text); from Russian on the rule applies;
//   - the main menu labels: the English branch holds the Chinese menu texts;
//   - the gambling tables' money and bet labels, the reward and loop dialogs, the tip offer
//     and the comparison result: Chinese only, no flag is read;
//   - the bus fare label: fare + " 元" in every language, no flag is read;
//   - the hint for giving medicine to an infected family member: English in every language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/preferences.h"

namespace game {

// One message in the eight languages, in the fixed order. The views must stay valid for the
// call only (string literals, or strings the site has just built).
struct LocalizedText {
    std::string_view english;
    std::string_view simplifiedchinese;
    std::string_view russian;
    std::string_view spanish;
    std::string_view german;
    std::string_view portuguese;
    std::string_view french;
    std::string_view turkish;

    // The text of language `index` (0 to 7, see LanguageIndex).
    std::string_view inLanguage(int index) const;
};

// "Open" and "Close", the labels of everything the player opens and shuts: the house's doors
// and drawers (the world ray) and the gun locker and its ammunition box (the desk).
inline constexpr LocalizedText kOpenLabel{.english = "Open",
                                          .simplifiedchinese = "打开",
                                          .russian = "Открыть",
                                          .spanish = "Abrir",
                                          .german = "Öffnen",
                                          .portuguese = "Abrir",
                                          .french = "Ouvrir",
                                          .turkish = "Aç"};
inline constexpr LocalizedText kCloseLabel{.english = "Close",
                                           .simplifiedchinese = "关闭",
                                           .russian = "Закрыть",
                                           .spanish = "Cerrar",
                                           .german = "Schließen",
                                           .portuguese = "Fechar",
                                           .french = "Fermer",
                                           .turkish = "Kapat"};

// The text of the first language whose flag is set, or nothing when no flag is set.
std::optional<std::string> chooseLanguage(const engine::PreferencesStore& store,
                                          const LocalizedText& texts);

}  // namespace game
