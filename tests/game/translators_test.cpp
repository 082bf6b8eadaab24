// The fixed-text translators: the menu labels every frame, the game scene's options labels and
// the one-text converters once, the place-name banner and the context tips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "game/desk/item_info.h"
#include "game/localization/game_tips.h"
#include "game/localization/language_flags.h"
#include "game/localization/language_panel.h"
#include "game/localization/location_text.h"
#include "game/progress/progress_keys.h"
#include "game/town/first_person_controller.h"
#include "test_support.h"

namespace {

namespace progress = game::progress;
// Sets language flags in the preferences store, steps a scene and compares the texts its
// components then hold. The menu reads the flags again on every frame, so its test changes them in
// a running scene. The game scene's labels are filled once at start, so there the flags have to be
// set before loading and each language gets a new engine. The place-name banner reads the language
// when it announces a place, and the tip panel works from an index into its own list.
constexpr float kFrame = 1.0f / 60;

// Writes all the flags, so at most one is set afterwards whatever was stored before. A language of
// -1 matches no index and leaves every flag at 0, which is how a test asks for no language.
void setLanguage(engine::PreferencesStore& store, int language) {
    for (int i = 0; i < game::kLanguageCount; ++i)
        store.setInt(progress::kLanguageFlags[i], i == language ? progress::kFlagSet : 0);
}

// Both the path and its Text have to exist; neither is checked before use.
std::string textAt(engine::Engine& e, const char* path) {
    return e.findPath(path)->getComponent<engine::Text>()->text;
}

const char* kMenuScene = R"({ "scene": "M", "objects": [
  { "name": "New", "components": [ { "type": "Text", "text": "-" } ] },
  { "name": "Opt", "components": [ { "type": "Text", "text": "-" } ] },
  { "name": "OptIn", "components": [ { "type": "Text", "text": "-" } ] },
  { "name": "Ask", "components": [ { "type": "Text", "text": "-" } ] },
  { "name": "Panel", "components": [ { "type": "MenuTranslator", "newGameTxt": "/New",
      "optionsTxt": "/Opt", "optionsInOptionsTxt": "/OptIn", "checkString": "/Ask",
      "languagePanel": "/Panel" }, { "type": "LanguagePanel" } ] } ] })";

// The English row expects the Chinese texts. The flags are set after loading, since the panel
// writes its own choice while the scene starts.
TEST(Translators, TheMenuFollowsTheFlagsEveryFrameWithChineseForEnglish) {
    test::TempEngine env;
    engine::Engine& e = env.engine();
    ASSERT_TRUE(test::loadScene(e, kMenuScene));  // the panel forces Chinese
    struct Case {
        int language;
        const char *newGame, *options, *question;
    };
    const Case cases[] = {
        {game::kSimplifiedChinese, "新游戏", "选项",
         "你确定要开始新游戏吗？您的所有进度都将被删除"},
        {game::kEnglish, "新游戏", "选项", "你确定要开始新游戏吗？您的所有进度都将被删除"},
        {game::kRussian, "Новая игра", "Опции",
         "Вы уверены, что хотите начать новую игру?Все ваши успехи будут удалены"},
        {game::kGerman, "Neues Spiel", "Optionen",
         "Möchten Sie wirklich ein neues Spiel starten?Alle Fortschritte, die Sie haben, werden "
         "gelöscht"},
        {game::kTurkish, "Yeni Oyun", "Ayarlar",
         "Yeni bir oyuna başlamak istediğinize emin misiniz?Sahip olduğunuz tüm ilerleme "
         "silinecek"},
    };
    auto* panel = e.findObjectOfType<game::LanguagePanel>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        setLanguage(e.store(), c.language);
        // One frame has to be enough for both components to pick up the new flags.
        e.step(kFrame);
        EXPECT_EQ(textAt(e, "/New"), c.newGame);
        EXPECT_EQ(textAt(e, "/Opt"), c.options);
        // The options label exists twice, on the menu and inside the options page, and both take
        // the same word.
        EXPECT_EQ(textAt(e, "/OptIn"), c.options);
        EXPECT_EQ(textAt(e, "/Ask"), c.question);
        // The index follows the flag itself: for English it is kEnglish, although the labels are
        // Chinese.
        EXPECT_EQ(panel->languageInt, c.language);
    }
    // No flag: the labels and the index stay as they were.
    for (std::string_view flag : progress::kLanguageFlags) e.store().deleteKey(flag);
    e.step(kFrame);
    // Turkish is the last row of the table, so its texts are the ones to stay. Reordering the rows
    // changes what is expected here.
    EXPECT_EQ(textAt(e, "/New"), "Yeni Oyun");
    EXPECT_EQ(panel->languageInt, game::kTurkish);
}

TEST(Translators, GameSceneLabelsAndConvertersAreSetOnceAtStart) {
    const char* scene = R"({ "scene": "G", "objects": [
      { "name": "Title", "components": [ { "type": "Text", "text": "-" } ] },
      { "name": "Res", "components": [ { "type": "Text", "text": "Resolution" } ] },
      { "name": "Label", "components": [ { "type": "Text", "text": "-" } ] },
      { "name": "Caption", "components": [ { "type": "Button", "label": "Map" } ] },
      { "name": "Desk", "components": [ { "type": "ItemInfo", "itemInfo": "-" } ] },
      { "name": "Town", "components": [ { "type": "GlobalItemInfo", "itemInfo": "-" } ] },
      { "name": "Own", "components": [ { "type": "ItemInfo", "itemInfo": "-" },
          { "type": "OneTextConverterItemInfoAuto", "english": "Bag", "russian": "Сумка" } ] },
      { "name": "T", "components": [
          { "type": "TranslatorForMain", "optionsTxt": "/Title", "resolutionTxt": "/Res" },
          { "type": "OneTextConverterText", "str": "/Label", "english": "Key",
            "russian": "Ключ" },
          { "type": "OneTextConverterButton", "str": "/Caption", "english": "Map",
            "russian": "Карта" },
          { "type": "OneTextConverterItemInfo", "str": "/Desk", "english": "Stamp",
            "russian": "Штамп" },
          { "type": "OneTextConverter", "str": "/Town", "english": "Bed",
            "russian": "Кровать" } ] } ] })";
    struct Case {
        int language;  // -1: no flag
        // One column per receiver. The title comes from TranslatorForMain and the next four from
        // converters that name their target in str. The last belongs to a converter without str,
        // which fills the ItemInfo on its own object.
        const char *title, *label, *caption, *desk, *town, *own;
    };
    // The caption is loaded as "Map", the same as its English text, so the Russian row is the one
    // that shows it being written. With no flag the loaded values stay, hence the dashes.
    const Case cases[] = {
        {game::kEnglish, "Options", "Key", "Map", "Stamp", "Bed", "Bag"},
        {game::kRussian, "Опции", "Ключ", "Карта", "Штамп", "Кровать", "Сумка"},
        {-1, "-", "-", "Map", "-", "-", "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // A new engine for each row, because the labels are filled at start and a second language
        // in the same scene would not reach them.
        test::TempEngine env;
        engine::Engine& e = env.engine();
        // Has to come before loadScene, or the components would start without the language under
        // test.
        setLanguage(e.store(), c.language);
        ASSERT_TRUE(test::loadScene(e, scene));
        e.step(kFrame);
        setLanguage(e.store(), game::kFrench);  // later changes are not followed
        e.step(kFrame);
        EXPECT_EQ(textAt(e, "/Title"), c.title);
        EXPECT_EQ(textAt(e, "/Res"), "Resolution");  // never translated
        EXPECT_EQ(textAt(e, "/Label"), c.label);
        EXPECT_EQ(e.findPath("/Caption")->getComponent<engine::Button>()->label, c.caption);
        EXPECT_EQ(e.findPath("/Desk")->getComponent<game::ItemInfo>()->itemInfo, c.desk);
        EXPECT_EQ(e.findPath("/Town")->getComponent<game::GlobalItemInfo>()->itemInfo, c.town);
        EXPECT_EQ(e.findPath("/Own")->getComponent<game::ItemInfo>()->itemInfo, c.own);
    }
}

// Home at x = 0, the highway at x = 100, the border at x = 60, so the home and the border
// radii (25 and 60 m) overlap between x = 0 and 25; the player and the car move.
const char* kBannerScene = R"({ "scene": "B", "objects": [
  { "name": "Home", "position": [0, 0, 0] }, { "name": "Highway", "position": [100, 0, 0] },
  { "name": "Border", "position": [60, 0, 0] },
  { "name": "Player", "position": [500, 0, 0], "components": [
      { "type": "FirstPersonController" } ] },
  { "name": "Car", "position": [500, 0, 0] },
  { "name": "Label", "components": [ { "type": "Text", "text": "" } ] },
  { "name": "Banner", "components": [ { "type": "Animator", "machine": { "default": "Off",
      "states": [ { "name": "Off" }, { "name": "On" } ],
      "transitions": [ { "from": "Off", "to": "On", "bool": "on", "equals": true } ] } },
    { "type": "LocationText", "locationAnim": "/Banner", "locationTxt": "/Label",
      "playerPos": "/Player", "homePos": "/Home", "highwayPos": "/Highway",
      "borderPos": "/Border", "carDist": "/Car", "playerMotor": "/Player" } ] } ] })";

// The player and the car both start at x = 500, outside every radius, so the first frame announces
// nothing and a test begins with all places still to be announced.
class Banner : public testing::Test {
protected:
    void SetUp() override {
        setLanguage(e.store(), game::kEnglish);
        ASSERT_TRUE(test::loadScene(e, kBannerScene));
        e.step(kFrame);
        banner = e.findObjectOfType<game::LocationText>();
        player = e.findObjectOfType<game::FirstPersonController>();
    }
    // Puts the reference point at `x` (the player, or the car while the player is held) and
    // runs a frame; returns the label when something was announced in it, else "".
    std::string at(float x, bool driving = false) {
        player->stuck = driving;
        e.findPath(driving ? "/Car" : "/Player")->transform().setPosition({x, 0, 0});
        auto* label = e.findPath("/Label")->getComponent<engine::Text>();
        // Cleared first, so that a text found after the step was written during it and is not left
        // from an earlier announcement.
        label->text.clear();
        e.step(kFrame);
        return label->text;
    }
    test::TempEngine env;
    engine::Engine& e = env.engine();
    game::LocationText* banner = nullptr;
    game::FirstPersonController* player = nullptr;
};

// At x = 10 the player is 10 m from home and 50 m from the border, inside both radii, and home is
// announced. At x = 95 the car is 5 m from the highway and 35 m from the border, and the highway
// wins.
TEST_F(Banner, EachPlaceIsAnnouncedOncePerEntryAndNearerPlacesWin) {
    struct Step {
        const char* what;
        float x;
        bool driving;
        const char* announced;
    };
    // The rows build on one another, since what was announced earlier decides what is new. The
    // border at x = 40 is announced, then silent at 55, and comes again after home and the highway
    // have had their turn.
    const Step steps[] = {
        {"far from everything", 500, false, ""},
        {"driving past the highway", 95, true, "Highway"},
        {"still on the highway", 110, true, ""},
        {"walking out of every radius: nothing new", 300, false, ""},
        {"inside the border radius only", 40, false, "Border"},
        {"the border again", 55, false, ""},
        {"inside both the home and the border radius: home", 10, false, "Home"},
        {"still home", 15, false, ""},
        {"home re-armed the highway", 100, false, "Highway"},
        {"and the border", 40, false, "Border"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(at(s.x, s.driving), s.announced);
    }
}

// Entering the home radius switches the animator's "on" flag on. It is still on after 3.9 s and
// off by 4.1 s.
TEST_F(Banner, TheBannerSlidesOutFourSecondsLater) {
    at(10);
    auto* animator = e.findPath("/Banner")->getComponent<engine::Animator>();
    EXPECT_TRUE(animator->getBool("on"));
    test::run(e, 3.9f);
    EXPECT_TRUE(animator->getBool("on"));
    test::run(e, 0.2f);
    EXPECT_FALSE(animator->getBool("on"));
}

TEST_F(Banner, WithNoLanguageFlagTheBannerStillComesWithItsOldText) {
    for (std::string_view flag : progress::kLanguageFlags) e.store().deleteKey(flag);
    auto* label = e.findPath("/Label")->getComponent<engine::Text>();
    // Moved directly and not through at(), which would clear the label and with it the old text
    // this test looks for. At x = 5 the player enters the home radius.
    e.findPath("/Player")->transform().setPosition({5, 0, 0});
    label->text = "Earlier";
    e.step(kFrame);
    EXPECT_EQ(label->text, "Earlier");
    // Showing the banner does not depend on finding a text, so it slides in even with the label
    // untouched.
    EXPECT_TRUE(e.findPath("/Banner")->getComponent<engine::Animator>()->getBool("on"));
}

TEST(Translators, TheTipPanelShowsTheChosenTipAndClosesAfterTenSeconds) {
    test::TempEngine env;
    engine::Engine& e = env.engine();
    ASSERT_TRUE(test::loadScene(e, R"({ "scene": "T", "objects": [
      { "name": "Panel", "active": false },
      { "name": "Label", "components": [ { "type": "Text", "text": "" } ] },
      { "name": "Tips", "components": [ { "type": "GameTips", "tipsPanel": "/Panel",
          "tipsText": "/Label", "tipsList": ["a", "b", "c", "d"] } ] } ] })"));
    e.step(kFrame);
    // The instance belongs to the loaded scene, so it is fetched after loading and a first step.
    game::GameTips* tips = game::GameTips::Instance();
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(textAt(e, "/Label"), "a");
    // The index counts from 0, so 3 is the last of the four tips and 4 is the first value outside
    // the list. The label changes on the following frame.
    tips->setTipsIndex(3);
    e.step(kFrame);
    EXPECT_EQ(textAt(e, "/Label"), "d");
    tips->setTipsIndex(4);  // past the list: the label keeps the last tip
    e.step(kFrame);
    EXPECT_EQ(textAt(e, "/Label"), "d");

    engine::GameObject* panel = e.findPath("/Panel");
    // The second round shows that the panel can be opened again and gets its full ten seconds:
    // open after 9.9 s, closed by 10.1 s, with the timer back at 0 each time.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        tips->ShowTipsPanel();
        test::run(e, 9.9f);
        EXPECT_TRUE(panel->activeSelf());
        test::run(e, 0.2f);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FLOAT_EQ(tips->timer, 0);
    }
}

}  // namespace
