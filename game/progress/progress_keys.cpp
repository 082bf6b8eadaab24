#include "game/progress/progress_keys.h"

#include <algorithm>
#include <limits>

#include "game/localization/language_flags.h"

namespace game::progress {

namespace {

int32_t read(const Store& store, std::string_view key) { return store.getInt(key); }

void setFlag(Store& store, std::string_view key) { store.setInt(key, kFlagSet); }

// Sums are taken in 64 bits and saturated back to the store's 32-bit range, so a tampered
// value near the limit cannot overflow.
int32_t saturate(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

// --- "gamestart" ---

bool canContinue(const Store& store) { return setFrom5(read(store, kGameStart)); }
bool newGameNeedsConfirmation(const Store& store) { return setFrom6(read(store, kGameStart)); }
bool gameInProgress(const Store& store) { return setFrom6(read(store, kGameStart)); }

void markGameStarted(Store& store) {
    if (read(store, kGameStart) < 5) setFlag(store, kGameStart);
}

void clearGameStarted(Store& store) { store.deleteKey(kGameStart); }

// --- "immigrationsection" ---

int32_t savedDaySection(const Store& store) { return read(store, kDaySection); }
void saveDaySection(Store& store, int32_t section) { store.setInt(kDaySection, section); }

// --- "money" ---

int32_t money(const Store& store) { return read(store, kMoney); }

void addMoney(Store& store, int32_t delta) {
    store.setInt(kMoney, saturate(int64_t{money(store)} + delta));
}

void payFine(Store& store, int32_t fine) {
    store.setInt(kMoney, std::max(saturate(int64_t{money(store)} - fine), 0));
}

// --- "noads", "letter" ---

bool adsShown(const Store& store) { return !setFrom5(read(store, kNoAds)); }

bool letterSigned(const Store& store) { return setFrom5(read(store, kLetter)); }
void markLetterSigned(Store& store) { setFlag(store, kLetter); }

// --- language flags ---

bool languageFlagSet(const Store& store, int index) {
    if (index < 0 || index >= static_cast<int>(kLanguageFlags.size())) return false;
    return setFrom6(read(store, kLanguageFlags[static_cast<size_t>(index)]));
}

// --- endings ---

bool normalEndingDue(const Store& store) { return setFrom6(read(store, kNormalEnding)); }
void markNormalEnding(Store& store) { setFlag(store, kNormalEnding); }

void countSpyLetThrough(Store& store) {
    store.setInt(kSpyEnding, saturate(int64_t{read(store, kSpyEnding)} + kSpyStep));
}
bool spiesAllowNormalEnding(const Store& store) { return !setFrom6(read(store, kSpyEnding)); }
bool spyEndingDue(const Store& store) { return setFrom6(read(store, kSpyEnding)); }

bool familyEndingDue(const Store& store) { return setFrom6(read(store, kFamilyEnding)); }
bool familyDeathRecorded(const Store& store) { return setFrom5(read(store, kFamilyEnding)); }
void markFamilyDead(Store& store) {
    if (!familyDeathRecorded(store)) setFlag(store, kFamilyEnding);
}

bool moneyEndingDue(const Store& store) { return setFrom6(read(store, kMoneyEnding)); }
void markMoneyEnding(Store& store) { setFlag(store, kMoneyEnding); }

// --- side quests ---

bool racistGeneralQuestActive(const Store& store) {
    return setFrom6(read(store, kRacistGeneralQuest));
}
bool medicQuestActive(const Store& store) { return setFrom6(read(store, kMedicQuest)); }
void markRacistGeneralQuest(Store& store) { setFlag(store, kRacistGeneralQuest); }
void markMedicQuest(Store& store) { setFlag(store, kMedicQuest); }

// --- "volume" ---

float savedVolume(const Store& store) { return store.getFloat(kVolume); }
void saveVolume(Store& store, float volume) { store.setFloat(kVolume, volume); }

// --- new game ---

void newGameReset(Store& store, int32_t languageIndex, bool writeNoAds) {
    store.deleteAll();
    if (writeNoAds) setFlag(store, kNoAds);
    store.setInt(kMoney, kStartingMoney);
    store.setInt(kDaySection, kFirstDaySection);
    writeLanguage(store, languageIndex);
}

}  // namespace game::progress
