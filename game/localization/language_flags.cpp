/*
 * Stores the language as one set flag among eight and finds it again by scanning them in order.
 */
#include "game/localization/language_flags.h"

#include "game/progress/progress_keys.h"

namespace game {

void writeLanguage(engine::PreferencesStore& store, int32_t language) {
    // Without this fallback an index such as 9 would match no flag and the loop would clear all
    // eight.
    if (language < 0 || language >= kLanguageCount) language = kEnglish;
    for (int32_t i = 0; i < kLanguageCount; ++i)
        store.setInt(progress::kLanguageFlags[static_cast<size_t>(i)],
                     i == language ? progress::kFlagSet : 0);
}

void forceSimplifiedChinese(engine::PreferencesStore& store) {
    writeLanguage(store, kSimplifiedChinese);
}

std::optional<int32_t> firstSetLanguage(const engine::PreferencesStore& store, int32_t from) {
    // A negative start scans from 0; 8 or more finds nothing.
    for (int32_t i = from < 0 ? 0 : from; i < kLanguageCount; ++i)
        if (progress::languageFlagSet(store, i)) return i;
    return std::nullopt;
}

}  // namespace game
