// The language flags as a whole: the language indices, writing one language, and the forcing
// of Simplified Chinese.
//
// The current language exists only as the eight flags in the preferences store (their keys
// and their "set from 6" reading are in progress/progress_keys.h). Every write goes through
// writeLanguage, so after any write by the game exactly one flag holds 50.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/preferences.h"

namespace game {

// The languages in the fixed order every text site and the language panel use; the value is
// the index of LanguagePanel.languageInt and of progress::kLanguageFlags.
enum LanguageIndex : int32_t {
    kEnglish = 0,
    kSimplifiedChinese,
    kRussian,
    kSpanish,
    kGerman,
    kPortuguese,
    kFrench,
    kTurkish,
    kLanguageCount
};

// Writes all eight flags: 50 for `language`, 0 for the seven others. An index outside 0..7
// counts as English.
void writeLanguage(engine::PreferencesStore& store, int32_t language);

// Writes Simplified Chinese. The game does this when the menu's language panel is created and
// when it starts, on every menu button click and when a game is started or continued, so the
// menu opens and every game runs in Simplified Chinese.
void forceSimplifiedChinese(engine::PreferencesStore& store);

// The first language, from index `from` on in the fixed order, whose flag reads as set;
// nothing when none does.
std::optional<int32_t> firstSetLanguage(const engine::PreferencesStore& store, int32_t from = 0);

}  // namespace game
