// The game's persisted progress: every key of the preferences store, what is written to it and
// how each site reads it.
//
// All progress lives in the engine's preferences store; there is no save file and no save
// step. Every key is named here once, next to the functions that read and write it, and each
// group says who calls them, so the readers and writers of a key are found from this file.
// Nothing is cached: every function asks the store again, so a write is seen by the very next
// reader (many readers run every frame; the store's reads are cheap table lookups).
//
// Flags hold kFlagSet (50) when set and 0, or nothing, when clear; no code writes any other
// value. Readers do not all use the same threshold: most read a flag as set from 6 on, a few
// from 5 on. The difference is deliberate and must be kept, because it decides how an
// unexpected stored value such as 5 reads. Each reader below states its threshold.
//
// Every function takes the store by reference for the length of the call only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/preferences.h"

namespace game::progress {

using Store = engine::PreferencesStore;

// The value of a set flag.
inline constexpr int32_t kFlagSet = 50;

// The two flag readings: "set from 6" (> 5) and "set from 5" (> 4).
constexpr bool setFrom6(int32_t value) { return value > 5; }
constexpr bool setFrom5(int32_t value) { return value > 4; }

// --- "gamestart": a game has been started and can be continued -----------------------------
// Written: markGameStarted by the game scene set-up, 0.5 s after the game scene starts;
//          clearGameStarted when an ending's page sequence starts and by the ending's Menu
//          button; removed by newGameReset (which deletes every key).
// Read:    the main menu's Continue and New Game buttons; the game scene set-up.
inline constexpr std::string_view kGameStart = "gamestart";
// Continue is enabled (set from 5).
bool canContinue(const Store& store);
// New Game asks for confirmation before resetting (set from 6).
bool newGameNeedsConfirmation(const Store& store);
// The game scene restores the saved day section and hides the save icon (set from 6).
bool gameInProgress(const Store& store);
// Writes 50 unless 5 or more is already stored (the set-up's own test is "< 5").
void markGameStarted(Store& store);
void clearGameStarted(Store& store);

// --- "immigrationsection": the day section, 1 to 7 -----------------------------------------
// Written: 1 by newGameReset; the new section by the night's day change.
// Read:    copied into ImmigrantManager.section when the game scene starts, and only when
//          gameInProgress() holds.
inline constexpr std::string_view kDaySection = "immigrationsection";
inline constexpr int32_t kFirstDaySection = 1;
int32_t savedDaySection(const Store& store);
void saveDaySection(Store& store, int32_t section);

// --- "money": the player's money, in grevne --------------------------------------------------
// Written: 15 by newGameReset; addMoney by the salary, quest rewards, money taken from the
//          desk, medicine and gasoline, the night's costs, the bus, both wagering tables and the
//          ad reward; payFine by the penalty alone.
// Read:    money() by the money display, the shops, the night, the bus and the wagering tables.
// Each change is a read followed by a write in the same call, so nothing runs in between.
inline constexpr std::string_view kMoney = "money";
inline constexpr int32_t kStartingMoney = 15;
int32_t money(const Store& store);
// Adds `delta` (negative to spend). No clamp: the balance may go below 0. A sum beyond the
// 32-bit range (only possible with a tampered store) saturates instead of wrapping.
void addMoney(Store& store, int32_t delta);
// Subtracts `fine` and stores 0 instead of a negative balance: the only clamp on money.
void payFine(Store& store, int32_t fine);

// --- "noads": the player has bought the removal of ads --------------------------------------
// Written: 50 by newGameReset when asked to (New Game without a save always asks; the
//          confirmation window asks when the menu's adsDelete setting is true).
// Read:    the banner when the game scene loads; the interstitials on entering and leaving the
//          desk, at the end of a night, at the end of a bus ride, on getting into the car,
//          after a won toss and after a won race.
inline constexpr std::string_view kNoAds = "noads";
// An ad may be shown (the flag is not set from 5).
bool adsShown(const Store& store);

// --- "letter": the intro letter has been signed ---------------------------------------------
// Written: markLetterSigned by the letter's Sign button.
// Read:    the game scene start hides the letter and its door blocker, or else has the intro
//          line spoken.
inline constexpr std::string_view kLetter = "letter";
// Set from 5.
bool letterSigned(const Store& store);
void markLetterSigned(Store& store);

// --- the eight language flags ----------------------------------------------------------------
// Written: all eight together (one 50, seven 0) by writeLanguage in localization/
//          language_flags.h: the language panel's buttons, newGameReset, and the forcing of
//          Simplified Chinese at menu start and game start.
// Read:    every localized text site through chooseLanguage (localization/localized_text.h)
//          and the language panel's button states.
// In the fixed language order every site uses; the index is LanguagePanel.languageInt.
inline constexpr std::array<std::string_view, 8> kLanguageFlags = {
    "english", "simplifiedchinese", "russian", "spanish",
    "german",  "portuguese",        "french",  "turkish"};
// The flag of language `index` (0 to 7) is set from 6; any other index reads as clear.
bool languageFlagSet(const Store& store, int index);

// --- "endgametrue": the normal ending is due -------------------------------------------------
// Written: markNormalEnding by the night that raises the day section to 7 or more, when
//          spiesAllowNormalEnding() holds.
// Read:    the ending selection (set from 6).
inline constexpr std::string_view kNormalEnding = "endgametrue";
bool normalEndingDue(const Store& store);
void markNormalEnding(Store& store);

// --- "endgamescp": the spies let through, counted in steps of 2 ------------------------------
// Written: countSpyLetThrough each time an approved spy walks through the checkpoint.
// Read:    the last night allows the normal ending below 6; the ending selection picks the spy
//          ending from 6, so three spies bring it about and two do not.
inline constexpr std::string_view kSpyEnding = "endgamescp";
inline constexpr int32_t kSpyStep = 2;
void countSpyLetThrough(Store& store);
bool spiesAllowNormalEnding(const Store& store);
bool spyEndingDue(const Store& store);

// --- "endgamefamilydead": the whole family has died ------------------------------------------
// Written: markFamilyDead by the night when all four family members are dead.
// Read:    the ending selection (set from 6); the night panel and the writer itself test
//          familyDeathRecorded ("set from 5"), so the family ending starts only once.
inline constexpr std::string_view kFamilyEnding = "endgamefamilydead";
bool familyEndingDue(const Store& store);
bool familyDeathRecorded(const Store& store);
// Writes 50 unless the flag already reads as set from 5.
void markFamilyDead(Store& store);

// --- "endgamemoneyfinish": the night's costs could not be paid -------------------------------
// Written: markMoneyEnding by the day-end check when money is short of the night's spending.
// Read:    the ending selection (set from 6).
inline constexpr std::string_view kMoneyEnding = "endgamemoneyfinish";
bool moneyEndingDue(const Store& store);
void markMoneyEnding(Store& store);

// --- the side-quest flags "racistgeneral" and "medic" ---------------------------------------
// Written: by the hand-over when the visitor with that quest name is sent off with an object.
// Read:    set Quests.racistGeneralQuest / Quests.medicQuest when the game scene starts (set
//          from 6).
inline constexpr std::string_view kRacistGeneralQuest = "racistgeneral";
inline constexpr std::string_view kMedicQuest = "medic";
bool racistGeneralQuestActive(const Store& store);
bool medicQuestActive(const Store& store);
void markRacistGeneralQuest(Store& store);
void markMedicQuest(Store& store);

// --- "volume": the master volume slider's value (the only float key) ------------------------
// Written: saveVolume each time the options panel's volume slider changes.
// Read:    when the menu scene, the game scene and an options panel start; put on the slider
//          and on the mixer's "volume" parameter.
inline constexpr std::string_view kVolume = "volume";
float savedVolume(const Store& store);
void saveVolume(Store& store, float volume);

// --- the player's control and subtitle options (beyond the volume) -------------------------
// Written: the options panel (ControlOptions, KeyBindings) when the player changes them.
// Read:    ControlOptions when an options panel starts; the window loop, which turns them into
//          the input mapping (look speed, inverted look, rebound keys) whenever they change.
// Absent keys mean the default; none of them is a flag of the 50/0 convention except "inverty".
// Look speed: a factor on the mouse's look axes, 1 by default (kept within the range below).
inline constexpr std::string_view kMouseSensitivity = "mousesensitivity";
inline constexpr float kMinMouseSensitivity = 0.1f, kMaxMouseSensitivity = 4.0f;
float mouseSensitivity(const Store& store);
void saveMouseSensitivity(Store& store, float factor);
// Moving the mouse up looks down (set from 6).
inline constexpr std::string_view kInvertY = "inverty";
bool invertY(const Store& store);
void saveInvertY(Store& store, bool on);
// The subtitle labels' text height in target pixels; 0 when never chosen (the scene's size).
inline constexpr std::string_view kSubtitleSize = "subtitlesize";
float subtitleSize(const Store& store);
void saveSubtitleSize(Store& store, float pixels);
// A rebound key: "key_" + the on-screen button name holds the physical key (a USB HID usage
// code, the value SDL calls a scancode) that presses that button instead of its default key.
inline constexpr std::string_view kKeyBindingPrefix = "key_";
std::string keyBindingKey(std::string_view button);
// The rebound key of `button`, or 0 when it keeps its default.
int32_t reboundKey(const Store& store, std::string_view button);
void saveReboundKey(Store& store, std::string_view button, int32_t physicalKey);
void clearReboundKey(Store& store, std::string_view button);

// --- the new-game reset ----------------------------------------------------------------------
// Called by the main menu's New Game button (no save yet) and by its confirmation window.
// In order: deletes every key except the player's control options above (look speed,
// inverted look, subtitle size, rebound keys), which are settings rather than progress; writes
// "noads" = 50 when `writeNoAds`; "money" = 15; "immigrationsection" = 1; the eight language flags
// for `languageIndex` (0 to 7, anything else counts as English). "gamestart", "letter", the quest
// and ending flags stay absent. The caller then starts the game, which forces Simplified Chinese
// before loading the game scene.
void newGameReset(Store& store, int32_t languageIndex, bool writeNoAds);

}  // namespace game::progress
