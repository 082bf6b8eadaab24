/*
 * Turns the first set language flag into one of eight strings, returned as an owned copy.
 */
#include "game/localization/localized_text.h"

#include "game/localization/language_flags.h"

namespace game {

std::string_view LocalizedText::inLanguage(int index) const {
    switch (index) {
        case kEnglish:
            return english;
        case kSimplifiedChinese:
            return simplifiedchinese;
        case kRussian:
            return russian;
        case kSpanish:
            return spanish;
        case kGerman:
            return german;
        case kPortuguese:
            return portuguese;
        case kFrench:
            return french;
        case kTurkish:
            return turkish;
        default:
            // An index outside the eight cases gives an empty view. chooseLanguage would wrap that
            // as an empty string, which still counts as a text, unlike nullopt.
            return {};
    }
}

std::optional<std::string> chooseLanguage(const engine::PreferencesStore& store,
                                          const LocalizedText& texts) {
    const std::optional<int32_t> language = firstSetLanguage(store);
    if (!language) return std::nullopt;
    // The copy lets the result outlive the views in `texts`.
    return std::string(texts.inLanguage(*language));
}

}  // namespace game
