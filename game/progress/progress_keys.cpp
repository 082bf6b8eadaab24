/*
 * Turns typed questions and changes about progress into reads and writes of single store keys.
 * Flags go through setFlag and are judged by one of two thresholds, so a stored 5 can answer yes
 * to one reader and no to another of the same key. Sums of money and spies are widened, added and
 * saturated before they are written back. The control options check or limit their values on the
 * way in or out, and newGameReset carries them across a wipe of the store by copying them first
 * and writing them back afterwards.
 */
#include "game/progress/progress_keys.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/localization/language_flags.h"

namespace game::progress {

namespace {

int32_t read(const Store& store, std::string_view key) { return store.getInt(key); }

void setFlag(Store& store, std::string_view key) { store.setInt(key, kFlagSet); }

// Sums are taken in 64 bits and saturated back to the store's 32-bit range, so a tampered
// value near the limit cannot overflow.
int32_t saturate(int64_t value) {
    // The narrowing cast is exact because the clamp has already run: 2147483650 becomes
    // 2147483647, where a bare cast would give a negative number.
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

// --- "gamestart" ---

bool canContinue(const Store& store) { return setFrom5(read(store, kGameStart)); }
bool newGameNeedsConfirmation(const Store& store) { return setFrom6(read(store, kGameStart)); }
bool gameInProgress(const Store& store) { return setFrom6(read(store, kGameStart)); }

void markGameStarted(Store& store) {
    // A stored 5 is left alone, so Continue is offered while gameInProgress still says no; a
    // stored 4 is raised to 50.
    if (read(store, kGameStart) < 5) setFlag(store, kGameStart);
}

void clearGameStarted(Store& store) { store.deleteKey(kGameStart); }

// --- "immigrationsection" ---

int32_t savedDaySection(const Store& store) { return read(store, kDaySection); }
void saveDaySection(Store& store, int32_t section) { store.setInt(kDaySection, section); }

// --- "money" ---

int32_t money(const Store& store) { return read(store, kMoney); }

void addMoney(Store& store, int32_t delta) {
    // The balance is widened before the addition, so the sum itself is 64-bit; widening only the
    // result would come after the overflow.
    store.setInt(kMoney, saturate(int64_t{money(store)} + delta));
}

void payFine(Store& store, int32_t fine) {
    // A balance of 10 with a fine of 25 gives -15 and stores 0. A balance already below 0 also
    // ends at 0.
    store.setInt(kMoney, std::max(saturate(int64_t{money(store)} - fine), 0));
}

// --- "noads", "letter" ---

bool adsShown(const Store& store) { return !setFrom5(read(store, kNoAds)); }

bool letterSigned(const Store& store) { return setFrom5(read(store, kLetter)); }
void markLetterSigned(Store& store) { setFlag(store, kLetter); }

// --- language flags ---

bool languageFlagSet(const Store& store, int index) {
    // The test comes before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(kLanguageFlags.size())) return false;
    return setFrom6(read(store, kLanguageFlags[static_cast<size_t>(index)]));
}

// --- endings ---

bool normalEndingDue(const Store& store) { return setFrom6(read(store, kNormalEnding)); }
void markNormalEnding(Store& store) { setFlag(store, kNormalEnding); }

void countSpyLetThrough(Store& store) {
    // This key holds a count, not 50: it runs 2, 4, 6, and only 6 passes setFrom6. Saturating
    // keeps a huge count from wrapping to a negative one, which would read as clear.
    store.setInt(kSpyEnding, saturate(int64_t{read(store, kSpyEnding)} + kSpyStep));
}
// The exact opposite of spyEndingDue, so one stored count cannot satisfy both; change the two
// together.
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

// --- the control and subtitle options ---
float mouseSensitivity(const Store& store) {
    // Absence is tested before the range, so a missing key gives 1 and is not pushed up to the
    // minimum.
    if (!store.hasKey(kMouseSensitivity)) return 1.0f;
    const float factor = store.getFloat(kMouseSensitivity);
    // A tampered value (0, negative, not a number) would freeze or flip looking around.
    if (!(factor >= kMinMouseSensitivity)) return kMinMouseSensitivity;
    // Not-a-number has already left through the negated test above, as its comparisons are false.
    // A stored 9 comes back as 4.
    return std::min(factor, kMaxMouseSensitivity);
}
void saveMouseSensitivity(Store& store, float factor) {
    store.setFloat(kMouseSensitivity,
                   std::clamp(factor, kMinMouseSensitivity, kMaxMouseSensitivity));
}
bool invertY(const Store& store) { return setFrom6(store.getInt(kInvertY)); }
void saveInvertY(Store& store, bool on) { store.setInt(kInvertY, on ? kFlagSet : 0); }
float subtitleSize(const Store& store) { return store.getFloat(kSubtitleSize); }
void saveSubtitleSize(Store& store, float pixels) { store.setFloat(kSubtitleSize, pixels); }
std::string keyBindingKey(std::string_view button) {
    return std::string(kKeyBindingPrefix) + std::string(button);
}
int32_t reboundKey(const Store& store, std::string_view button) {
    // The key name is built by keyBindingKey here as in saving and clearing, so all three address
    // the same entry.
    const int32_t key = store.getInt(keyBindingKey(button));
    return key > 0 ? key : 0;
}
void saveReboundKey(Store& store, std::string_view button, int32_t physicalKey) {
    store.setInt(keyBindingKey(button), physicalKey);
}
void clearReboundKey(Store& store, std::string_view button) {
    store.deleteKey(keyBindingKey(button));
}

// --- new game ---

namespace {

// The player's control options are settings of the program rather than progress of a game, so
// a new game keeps them: what the keys of those options hold before the reset.
struct KeptOptions {
    // Floats and integers are kept apart so that each value goes back through the setter of its
    // own type.
    std::vector<std::pair<std::string, float>> floats;
    std::vector<std::pair<std::string, int32_t>> ints;
};

KeptOptions keptOptions(const Store& store) {
    KeptOptions kept;
    // Missing keys are skipped so that they stay missing: a look speed written for an absent key
    // would defeat the hasKey test that yields the default of 1.
    for (std::string_view key : {kMouseSensitivity, kSubtitleSize})
        if (store.hasKey(key)) kept.floats.emplace_back(key, store.getFloat(key));
    // Binding names depend on the buttons, so they are found by prefix among the keys present. An
    // integer option added later survives a new game only if this condition matches it.
    for (const std::string& key : store.keys())
        if (key == kInvertY || key.starts_with(kKeyBindingPrefix))
            kept.ints.emplace_back(key, store.getInt(key));
    return kept;
}

void restore(Store& store, const KeptOptions& kept) {
    for (const auto& [key, value] : kept.floats) store.setFloat(key, value);
    for (const auto& [key, value] : kept.ints) store.setInt(key, value);
}

}  // namespace

void newGameReset(Store& store, int32_t languageIndex, bool writeNoAds) {
    // The copy must be taken before deleteAll, and the starting values written after it, or they
    // would be wiped too. KeptOptions owns its strings, so it does not depend on the deleted
    // entries.
    const KeptOptions kept = keptOptions(store);
    store.deleteAll();
    restore(store, kept);
    if (writeNoAds) setFlag(store, kNoAds);
    store.setInt(kMoney, kStartingMoney);
    store.setInt(kDaySection, kFirstDaySection);
    writeLanguage(store, languageIndex);
}

}  // namespace game::progress
