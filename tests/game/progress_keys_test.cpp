// The progress keys: how each site reads a flag, the money arithmetic with its single clamp,
// and the new-game reset.
#include "game/progress/progress_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/preferences.h"
#include "test_support.h"

using namespace game::progress;

namespace {

// Checks how the progress functions turn integers in the preferences store into game decisions and
// how they change them. Where a test is a table, a row puts raw values into the store, calls the
// function under test and compares what it returns or leaves behind. GoogleTest builds a new
// fixture for each test, so tests do not see each other's values, but the rows of one table share
// a store and must overwrite or delete what earlier rows left.
class ProgressKeysTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Opened on the directory above, so dir must stay declared first; it is then also destroyed
    // after the store.
    engine::PreferencesStore store{dir.path()};
};

// A stored 5 is where the two flag readings part; 4 and 6 pin each threshold on both sides.
TEST_F(ProgressKeysTest, EachSiteReadsAStoredFiveByItsOwnThreshold) {
    struct Reader {
        const char* site;
        std::string_view key;
        // A std::function rather than a plain pointer, because the language readers carry an index
        // with them.
        std::function<bool(const Store&)> read;
        bool at4, at5, at6;
    };
    auto language = [](int index) {
        // The index is captured by value, since the parameter is gone by the time the reader runs.
        return [index](const Store& s) { return languageFlagSet(s, index); };
    };
    // The same key can be read both ways: with kGameStart at 5 the Continue button is available,
    // yet New Game asks for no confirmation and the scene restores nothing. The two kSpyEnding
    // readers are exact opposites, so at 4, 5 and 6 just one of the two endings is open.
    const std::vector<Reader> readers = {
        {"Continue button", kGameStart, canContinue, false, true, true},
        {"New Game confirmation", kGameStart, newGameNeedsConfirmation, false, false, true},
        {"game scene restores the save", kGameStart, gameInProgress, false, false, true},
        {"ads shown", kNoAds, adsShown, true, false, false},
        {"letter signed", kLetter, letterSigned, false, true, true},
        {"normal ending", kNormalEnding, normalEndingDue, false, false, true},
        {"spy ending", kSpyEnding, spyEndingDue, false, false, true},
        {"spies allow the normal ending", kSpyEnding, spiesAllowNormalEnding, true, true, false},
        {"family ending", kFamilyEnding, familyEndingDue, false, false, true},
        {"money ending", kMoneyEnding, moneyEndingDue, false, false, true},
        {"racistgeneral quest", kRacistGeneralQuest, racistGeneralQuestActive, false, false, true},
        {"medic quest", kMedicQuest, medicQuestActive, false, false, true},
        {"english", kLanguageFlags[0], language(0), false, false, true},
        {"simplifiedchinese", kLanguageFlags[1], language(1), false, false, true},
        {"russian", kLanguageFlags[2], language(2), false, false, true},
        {"spanish", kLanguageFlags[3], language(3), false, false, true},
        {"german", kLanguageFlags[4], language(4), false, false, true},
        {"portuguese", kLanguageFlags[5], language(5), false, false, true},
        {"french", kLanguageFlags[6], language(6), false, false, true},
        {"turkish", kLanguageFlags[7], language(7), false, false, true},
    };
    for (const Reader& r : readers) {
        SCOPED_TRACE(r.site);
        // Several rows share a key, and the row before leaves it at 50, so the absent reading
        // needs an empty store.
        store.deleteAll();
        EXPECT_EQ(r.read(store), r.at4) << "absent reads like 0";
        for (auto [value, expected] : {std::pair{4, r.at4}, {5, r.at5}, {6, r.at6}, {50, r.at6}}) {
            store.setInt(r.key, value);
            EXPECT_EQ(r.read(store), expected) << "stored " << value;
        }
    }
}

// The two writers that test the flag before writing it, and do so from 5.
TEST_F(ProgressKeysTest, GuardedWritersLeaveAStoredFiveAlone) {
    struct Writer {
        const char* site;
        std::string_view key;
        void (*write)(Store&);
    };
    for (const Writer& w : {Writer{"game scene set-up", kGameStart, markGameStarted},
                            Writer{"family dead at night", kFamilyEnding, markFamilyDead}}) {
        SCOPED_TRACE(w.site);
        // 4 is overwritten and 5 is kept, which puts the guard between them. A writer that tested
        // for above 5 would turn the 5 into kFlagSet.
        for (auto [stored, after] : {std::pair{0, kFlagSet}, {4, kFlagSet}, {5, 5}, {6, 6}}) {
            store.setInt(w.key, stored);
            w.write(store);
            EXPECT_EQ(store.getInt(w.key), after) << "stored " << stored;
        }
    }
}

TEST_F(ProgressKeysTest, OnlyTheFineClampsMoneyAtZero) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case {
        const char* what;
        int32_t before;
        // Both functions fit this signature but read the amount differently: payFine subtracts it,
        // so 5 turns 12 into 7, while addMoney adds it, so spending is passed as a negative
        // number.
        void (*change)(Store&, int32_t);
        int32_t amount;
        int32_t after;
    };
    // The last three rows would leave the int32_t range in plain arithmetic: kMax - 1 plus 20 is
    // 19 too high, kMin + 1 minus 20 is 19 too low, and kMin minus 5 is below the range before the
    // clamp to 0 could apply.
    const Case cases[] = {
        {"a fine taking 3 to -2 stores 0", 3, payFine, 5, 0},
        {"a fine within the balance", 12, payFine, 5, 7},
        {"a fine on an already negative balance", -4, payFine, 5, 0},
        {"spending below 0 is not clamped", 3, addMoney, -5, -2},
        {"earning", 15, addMoney, 20, 35},
        {"a tampered balance saturates instead of wrapping", kMax - 1, addMoney, 20, kMax},
        {"and so does a tampered debt", kMin + 1, addMoney, -20, kMin},
        {"a fine on a tampered debt still stores 0", kMin, payFine, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.setInt(kMoney, c.before);
        c.change(store, c.amount);
        EXPECT_EQ(money(store), c.after);
    }
    store.deleteKey(kMoney);
    payFine(store, 5);
    EXPECT_EQ(money(store), 0) << "an absent balance is 0";
}

TEST_F(ProgressKeysTest, ThreeSpiesBringTheSpyEndingAndTwoDoNot) {
    countSpyLetThrough(store);
    countSpyLetThrough(store);
    // Each spy adds 2, so two give 4, still under the threshold, and the third takes the count
    // past 5.
    EXPECT_EQ(store.getInt(kSpyEnding), 4);
    EXPECT_TRUE(spiesAllowNormalEnding(store));
    EXPECT_FALSE(spyEndingDue(store));
    countSpyLetThrough(store);
    EXPECT_FALSE(spiesAllowNormalEnding(store));
    EXPECT_TRUE(spyEndingDue(store));
}

TEST_F(ProgressKeysTest, NewGameResetLeavesExactlyTheFreshGame) {
    struct Case {
        int32_t languageIndex;
        bool writeNoAds;
        std::string_view expectedLanguage;
    };
    // Indexes 0 to 7 pick a language; -1 and 8 lie just outside on either side and fall back to
    // English.
    const Case cases[] = {
        {2, true, "russian"},   {7, false, "turkish"}, {0, true, "english"},
        {-1, false, "english"}, {8, true, "english"},  {1, false, "simplifiedchinese"},
    };
    // The store is not emptied between rows, so a language chosen by one row, such as Turkish,
    // must be set back to 0 by the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expectedLanguage) + " from index " +
                     std::to_string(c.languageIndex));
        // Leftovers of an earlier game, one of every kind of key.
        for (std::string_view key : {kGameStart, kLetter, kNormalEnding, kSpyEnding, kFamilyEnding,
                                     kMoneyEnding, kRacistGeneralQuest, kMedicQuest, kNoAds})
            store.setInt(key, kFlagSet);
        store.setInt(kMoney, 99);
        store.setInt(kDaySection, 6);
        // In the Russian row this flag must drop to 0, or two languages would be set at once.
        store.setInt("english", 50);
        store.setFloat(kVolume, 0.3f);

        newGameReset(store, c.languageIndex, c.writeNoAds);

        // The full list of keys is compared, so a leftover such as the volume or the letter fails
        // the test even if its value is harmless. All language flags are expected as keys, the
        // unchosen ones stored as 0.
        std::vector<std::string> expectedKeys = {"immigrationsection", "money"};
        for (std::string_view flag : kLanguageFlags) {
            expectedKeys.emplace_back(flag);
            EXPECT_EQ(store.getInt(flag), flag == c.expectedLanguage ? kFlagSet : 0) << flag;
        }
        if (c.writeNoAds) expectedKeys.emplace_back("noads");
        std::sort(expectedKeys.begin(), expectedKeys.end());
        EXPECT_EQ(store.keys(), expectedKeys);
        EXPECT_EQ(money(store), kStartingMoney);
        EXPECT_EQ(savedDaySection(store), 1);
        // kNoAds was set among the leftovers, so rows with writeNoAds false show that the reset
        // removes it rather than just not writing it.
        EXPECT_EQ(store.getInt(kNoAds), c.writeNoAds ? kFlagSet : 0);
        EXPECT_FALSE(canContinue(store));
    }
}

}  // namespace
