// The language choice: writing the flags, the rule every text site follows, and the menu's
// language panel.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/ui.h"
#include "game/localization/language_flags.h"
#include "game/localization/language_panel.h"
#include "game/localization/localized_text.h"
#include "game/progress/progress_keys.h"
#include "test_support.h"

using namespace game;
using game::progress::kLanguageFlags;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The flag values to store, in language order; 0 means "write 0", -1 "leave absent".
using Flags = std::array<int32_t, 8>;

// Each entry is either written or deleted, so a case starts from exactly the row it lists,
// whatever the case before it left behind.
void storeFlags(engine::PreferencesStore& store, const Flags& flags) {
    for (size_t i = 0; i < flags.size(); ++i) {
        if (flags[i] < 0)
            store.deleteKey(kLanguageFlags[i]);
        else
            store.setInt(kLanguageFlags[i], flags[i]);
    }
}

// Reads values and never asks whether a key exists, so the tests below compare what the flags say,
// not which keys are present.
Flags storedFlags(const engine::PreferencesStore& store) {
    Flags flags{};
    for (size_t i = 0; i < flags.size(); ++i) flags[i] = store.getInt(kLanguageFlags[i]);
    return flags;
}

class LanguageFlagsTest : public ::testing::Test {
protected:
    // The order of these two members matters: the store is built from the folder's path, so the
    // folder must be constructed first, and it is then also destroyed last.
    test::TempDir dir;
    engine::PreferencesStore store{dir.path()};
};

TEST_F(LanguageFlagsTest, WritingALanguageSetsOneFlagAndClearsTheSeven) {
    struct Case {
        int32_t index;
        Flags expected;
    };
    // The last two rows are indexes just outside the valid range, below zero and at
    // kLanguageCount. Both must end as English rather than touch anything beyond the eight flags.
    const Case cases[] = {
        {kEnglish, {50, 0, 0, 0, 0, 0, 0, 0}}, {kSimplifiedChinese, {0, 50, 0, 0, 0, 0, 0, 0}},
        {kRussian, {0, 0, 50, 0, 0, 0, 0, 0}}, {kTurkish, {0, 0, 0, 0, 0, 0, 0, 50}},
        {-3, {50, 0, 0, 0, 0, 0, 0, 0}},       {kLanguageCount, {50, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Starts from a row with no zero in it, values below and above the "set" limit included,
        // so the zeros expected afterwards can only come from the write clearing the other seven
        // flags.
        storeFlags(store, {50, 50, 5, 50, 7, 50, 50, 50});
        writeLanguage(store, c.index);
        EXPECT_EQ(storedFlags(store), c.expected);
    }
    // English is set first so that forcing Chinese has to do both halves of the job: clear a flag
    // that was set and set one that was not.
    storeFlags(store, {50, 0, 0, 0, 0, 0, 0, 0});
    forceSimplifiedChinese(store);
    EXPECT_EQ(storedFlags(store), (Flags{0, 50, 0, 0, 0, 0, 0, 0}));
}

TEST_F(LanguageFlagsTest, TheFirstSetFlagInOrderChoosesTheTextAndNoFlagMeansNoText) {
    // The texts stand in the same order as the flags, and each is distinct, so the returned text
    // tells which flag was chosen.
    const LocalizedText texts{"en", "zh", "ru", "es", "de", "pt", "fr", "tr"};
    struct Case {
        const char* what;
        Flags flags;
        std::optional<std::string> expected;
    };
    // A flag counts as set from 6 up; 5 and below do not count. In the row {5, 0, 5, 0, 0, 0, 50,
    // 0} the scan passes over both fives and the zeros and stops at index 6, which gives "fr".
    // With nothing set the result is nullopt, not the English text.
    const Case cases[] = {
        {"turkish alone, the others absent", {-1, -1, -1, -1, -1, -1, -1, 50}, "tr"},
        {"english comes before every other", {50, 50, 50, 50, 50, 50, 50, 50}, "en"},
        {"chinese comes before german", {0, 50, 0, 0, 50, 0, 0, 0}, "zh"},
        {"a 6 is set", {0, 0, 0, 6, 0, 0, 0, 0}, "es"},
        {"a 5 is not set, so the next set one wins", {5, 0, 5, 0, 0, 0, 50, 0}, "fr"},
        {"no flag set: no text, no fallback", {0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
        {"every flag at 5: no text", {5, 5, 5, 5, 5, 5, 5, 5}, std::nullopt},
        {"an empty store: no text", {-1, -1, -1, -1, -1, -1, -1, -1}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeFlags(store, c.flags);
        EXPECT_EQ(chooseLanguage(store, texts), c.expected);
    }
    // Each language alone picks its own text.
    const std::array<const char*, 8> ownText = {"en", "zh", "ru", "es", "de", "pt", "fr", "tr"};
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(kLanguageFlags[static_cast<size_t>(language)]);
        // Relies on writeLanguage clearing the flag of the pass before. If the English 50 from the
        // first pass stayed, English would win in all the later passes, since it comes first in
        // the order.
        writeLanguage(store, language);
        EXPECT_EQ(chooseLanguage(store, texts), ownText[static_cast<size_t>(language)]);
    }
}

// The eight buttons in language order: object name and the panel method its click calls.
struct LanguageButton {
    const char* name;
    const char* handler;
};
// These strings go into the scene text as they stand. The name also becomes the last part of the
// button's path, and the handler is looked up by name, so its spelling has to match the panel's
// method, "SiplifiedChineseButtonVoid" included.
constexpr std::array<LanguageButton, 8> kButtons = {{{"English", "EnglishButtonVoid"},
                                                     {"Chinese", "SiplifiedChineseButtonVoid"},
                                                     {"Russian", "RussianButtonVoid"},
                                                     {"Spanish", "SpanishButtonVoid"},
                                                     {"German", "GermanButtonVoid"},
                                                     {"Portuguese", "PortugueseButtonVoid"},
                                                     {"French", "FrenchButtonVoid"},
                                                     {"Turkish", "TurkishButtonVoid"}}};
// The panel's own field names for the buttons. menuScene pairs them with kButtons by index, so the
// two arrays must keep the same order.
constexpr std::array<const char*, 8> kButtonFields = {
    "englishButton", "simplifiedChineseButton", "russianButton", "spanishButton",
    "germanButton",  "portugueseButton",        "frenchButton",  "turkishButton"};

// A menu with the panel and its eight buttons, each bound to its handler, as the menu scene
// holds them.
std::string menuScene() {
    using engine::Json;
    Json panel = {{"type", "LanguagePanel"}};
    Json children = Json::array();
    for (size_t i = 0; i < kButtons.size(); ++i) {
        const std::string name = kButtons[i].name;
        // The target path has to agree with the name and place given to the panel object after the
        // loop: "Panel" under "Canvas".
        Json click = {{"target", "/Canvas/Panel"},
                      {"component", "LanguagePanel"},
                      {"method", kButtons[i].handler}};
        Json button = {{"type", "Button"}, {"onClick", Json::array({click})}};
        children.push_back({{"name", name}, {"components", Json::array({button})}});
        // The panel refers to its buttons by path; for index 1 the field simplifiedChineseButton
        // becomes "/Canvas/Chinese".
        panel[kButtonFields[i]] = "/Canvas/" + name;
    }
    // The panel joins the children only after the loop, because the list takes its value as it is
    // at that moment and all eight button fields must be filled in by then.
    children.push_back({{"name", "Panel"}, {"components", Json::array({panel})}});
    Json canvas = {{"name", "Canvas"},
                   {"components", Json::array({Json{{"type", "Canvas"}}})},
                   {"children", children}};
    return Json{{"objects", Json::array({canvas})}}.dump();
}

class LanguagePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before the scene is loaded, because the panel forces its language as it is
        // created. A flag set after loading would not show that an earlier choice is overridden.
        engine.store().setInt("russian", 50);  // a language left from an earlier visit
        ASSERT_TRUE(test::loadScene(engine, menuScene()));
        panel = engine.findObjectOfType<LanguagePanel>();
        ASSERT_NE(panel, nullptr);
    }
    // Takes an index from 0 to 7 and expects the scene to be loaded; neither the array access nor
    // the found object is checked.
    engine::Button* button(int language) const {
        const std::string path =
            std::string("/Canvas/") + kButtons[static_cast<size_t>(language)].name;
        return engine.findPath(path)->getComponent<engine::Button>();
    }
    // Which buttons can be pressed, in language order.
    std::array<bool, 8> usable() const {
        std::array<bool, 8> out{};
        for (size_t i = 0; i < out.size(); ++i) out[i] = button(static_cast<int>(i))->interactable;
        return out;
    }
    // The expected state when one language is marked: its button is locked and the other seven can
    // be pressed.
    static std::array<bool, 8> allBut(int index) {
        std::array<bool, 8> out;
        out.fill(true);
        out[static_cast<size_t>(index)] = false;
        return out;
    }

    // The engine reference is bound from env, so env must be declared before it.
    test::TempEngine env;
    engine::Engine& engine = env.engine();
    LanguagePanel* panel = nullptr;
};

TEST_F(LanguagePanelTest, OpensInSimplifiedChinese) {
    EXPECT_EQ(storedFlags(engine.store()), (Flags{0, 50, 0, 0, 0, 0, 0, 0}))
        << "forced when the panel is created";
    // Russian is put back so that the second check cannot pass on what the creation wrote. The
    // first step has to force Chinese again by itself.
    engine.store().setInt("russian", 50);  // a change between creation and start
    engine.step(kFrame);
    EXPECT_EQ(storedFlags(engine.store()), (Flags{0, 50, 0, 0, 0, 0, 0, 0})) << "and at start";
    EXPECT_EQ(panel->languageInt, kSimplifiedChinese);
    EXPECT_EQ(usable(), allBut(kSimplifiedChinese));
}

// Each button's click writes its language and the next frame marks it. From the forced
// Simplified Chinese the loop clicks every other language in turn, then Chinese again.
TEST_F(LanguagePanelTest, EachButtonMarksItsLanguageFromTheNextFrame) {
    engine.step(kFrame);
    for (int language : {7, 6, 5, 4, 3, 2, 0, 1}) {
        SCOPED_TRACE(kButtons[static_cast<size_t>(language)].name);
        ASSERT_TRUE(button(language)->click());
        // The click writes the store at once, so the flags are compared before the next step. The
        // panel's languageInt and the locked button follow only after that step.
        Flags expected{};
        expected[static_cast<size_t>(language)] = 50;
        EXPECT_EQ(storedFlags(engine.store()), expected);
        engine.step(kFrame);
        EXPECT_EQ(panel->languageInt, language);
        EXPECT_EQ(usable(), allBut(language));
        EXPECT_FALSE(button(language)->click()) << "the marked button cannot be pressed";
    }
}

TEST_F(LanguagePanelTest, MarkingFollowsTheFlagsEachFrame) {
    engine.step(kFrame);
    struct Case {
        const char* what;
        Flags flags;
        int expectedLanguage;
    };
    // Marking ranks English last, unlike chooseLanguage: {50, 0, 50, ...} marks Russian here,
    // while chooseLanguage would return the English text. The rows must stay in this order, since
    // the last two expect the Turkish mark left by the row before them.
    const Case cases[] = {
        {"german alone", {0, 0, 0, 0, 50, 0, 0, 0}, kGerman},
        {"english alone", {50, 0, 0, 0, 0, 0, 0, 0}, kEnglish},
        {"english with russian: russian is marked", {50, 0, 50, 0, 0, 0, 0, 0}, kRussian},
        {"the first of the others wins", {0, 0, 0, 50, 0, 0, 50, 0}, kSpanish},
        {"a 5 does not count", {50, 5, 0, 0, 0, 0, 0, 0}, kEnglish},
        {"turkish alone", {0, 0, 0, 0, 0, 0, 0, 50}, kTurkish},
        {"no flag: everything stays as the last frame left it", {0, 5, 0, 0, 0, 0, 0, 0}, kTurkish},
        {"an emptied store: likewise", {-1, -1, -1, -1, -1, -1, -1, -1}, kTurkish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeFlags(engine.store(), c.flags);
        engine.step(kFrame);
        EXPECT_EQ(panel->languageInt, c.expectedLanguage);
        EXPECT_EQ(usable(), allBut(c.expectedLanguage));
    }
}

}  // namespace
