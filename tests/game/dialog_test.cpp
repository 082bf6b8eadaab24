// The immigrant's dialogue at the window: the timing of lines and subtitle slots, the reuse of
// the three slots, the mumbling, the fat man's money, ending the talk early, and the choice of
// the lines' language.
#include "game/immigrants/dialog.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animator.h"
#include "engine/preferences.h"
#include "engine/recording_audio.h"
#include "engine/ui.h"
#include "game/immigrants/reason.h"
#include "test_support.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

struct Happening {
    float time;
    std::string what;
};

// Notes when its object is shown or hidden and when its slot's "back" animation starts.
class ShowProbe : public Behaviour {
public:
    std::string label;
    static std::vector<Happening>& journal() {
        static std::vector<Happening> j;
        return j;
    }
    void Back() { note("back"); }
    static void describe(TypeBuilder<ShowProbe>& t) {
        t.field("label", &ShowProbe::label);
        t.method("Back", &ShowProbe::Back);
    }

protected:
    void OnEnable() override { note("shown"); }
    void OnDisable() override { note("hidden"); }

private:
    void note(const char* what) { journal().push_back({time().time, label + " " + what}); }
};
ENGINE_COMPONENT(ShowProbe);

Json probe(const std::string& label) { return {{"type", "ShowProbe"}, {"label", label}}; }

Json labelChild() { return {{"name", "Label"}, {"components", {{{"type", "Text"}}}}}; }

// A subtitle slot: idle until "back", whose animation calls the probe as it starts.
Json slotObject(int index) {
    const std::string name = "Slot" + std::to_string(index);
    Json machine = {{"default", "Idle"},
                    {"states",
                     {{{"name", "Idle"}, {"length", 1}, {"loop", true}},
                      {{"name", "Back"},
                       {"length", 0.1},
                       {"events",
                        {{{"time", 0},
                          {"call",
                           {{{"target", "/Canvas/" + name},
                             {"component", "ShowProbe"},
                             {"method", "Back"}}}}}}}}}},
                    {"transitions",
                     {{{"from", "any"}, {"to", "Back"}, {"trigger", "back"}},
                      {{"from", "Back"}, {"to", "Idle"}, {"exitTime", 1}}}}};
    return {{"name", name},
            {"active", false},
            {"components", {{{"type", "Animator"}, {"machine", machine}}, probe(name)}},
            {"children", {labelChild()}}};
}

// An immigrant with the given lines, its eight line objects, the three slots, the queue's
// mumbling and the sound cue service. With `fatMan` the immigrant carries the money marker.
std::string dialogScene(const std::vector<std::string>& lines, bool fatMan = false) {
    Json dialog = {{"type", "Dialog"},
                   {"immigrantManager", "/Manager"},
                   {"UIText1", "/Canvas/Slot1"},
                   {"UIText2", "/Canvas/Slot2"},
                   {"UIText3", "/Canvas/Slot3"}};
    Json lineObjects = Json::array();
    for (int k = 1; k <= game::Dialog::kLineCount; ++k) {
        const std::string name = "Line" + std::to_string(k);
        dialog["text" + std::to_string(k)] = "/Immigrant/" + name;
        dialog["_text" + std::to_string(k)] =
            k <= static_cast<int>(lines.size()) ? lines[k - 1] : "";
        lineObjects.push_back({{"name", name},
                               {"active", false},
                               {"components", {probe(name)}},
                               {"children", {labelChild()}}});
    }
    Json immigrant = {{"name", "Immigrant"}, {"components", {dialog}}, {"children", lineObjects}};
    if (fatMan) immigrant["components"].push_back({{"type", "FatMan"}, {"money", "/Money"}});
    Json scene = {{"scene", "DialogTest"},
                  {"objects",
                   {{{"name", "Audio"},
                     {"components",
                      {{{"type", "AudioSource"}},
                       {{"type", "AudioManager"}, {"mySource", "/Audio"}, {"drop", "cues/drop"}}}}},
                    {{"name", "Manager"},
                     {"components",
                      {{{"type", "ImmigrantManager"},
                        {"voices", {"cues/voice_Talk1", "cues/voice_Talk2"}}}}}},
                    {{"name", "Canvas"},
                     {"components", {{{"type", "Canvas"}}}},
                     {"children", {slotObject(1), slotObject(2), slotObject(3)}}},
                    {{"name", "Money"}, {"active", false}, {"components", {probe("Money")}}},
                    immigrant}}};
    return scene.dump();
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { ShowProbe::journal().clear(); }

    game::Dialog& load(const std::vector<std::string>& lines, bool fatMan = false) {
        EXPECT_TRUE(test::loadScene(engine, dialogScene(lines, fatMan)));
        engine.step(1.0f / 60);  // the scene's first frame; the talk starts after it
        start = engine.time().time;
        return *engine.findPath("/Immigrant")->getComponent<game::Dialog>();
    }

    std::string label(const std::string& path) {
        return engine.findPath(path + "/Label")->getComponent<Text>()->text;
    }

    // Mumbling clips played so far, by time since the start of the talk.
    std::vector<float> mumbles() {
        std::vector<float> times;
        for (const auto& play : engine.recordedAudio().plays())
            if (play.clip.starts_with("cues/voice_Talk")) times.push_back(play.time - start);
        return times;
    }

    // The journal must hold exactly these happenings, in this order, each within a frame or
    // so of its time since the start of the talk.
    void expectHappenings(const std::vector<Happening>& expected) {
        const auto& actual = ShowProbe::journal();
        ASSERT_EQ(actual.size(), expected.size()) << describe(actual);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(actual[i].what, expected[i].what) << "entry " << i << describe(actual);
            EXPECT_NEAR(actual[i].time - start, expected[i].time, 0.05f)
                << actual[i].what << describe(actual);
        }
    }

    std::string describe(const std::vector<Happening>& happenings) {
        std::string s = "\n  journal:";
        for (const auto& h : happenings)
            s += "\n    " + std::to_string(h.time - start) + " " + h.what;
        return s;
    }

    test::TempEngine env;
    Engine& engine = env.engine();
    float start = 0;
};

TEST_F(DialogTest, TwoLinesThenSilenceThenTheSlotsSlideOutAndHide) {
    game::Dialog& dialog = load({"<color=red>Hello", "Papers?"});
    dialog.DialogStart();
    test::run(engine, 8);

    expectHappenings({{0.5f, "Line1 shown"},
                      {0.5f, "Slot1 shown"},
                      {2.0f, "Line2 shown"},
                      {2.0f, "Slot2 shown"},
                      {5.5f, "Slot1 back"},
                      {5.5f, "Slot2 back"},
                      {6.0f, "Slot1 hidden"},
                      {6.0f, "Slot2 hidden"}});
    // The display closes the colour tag the stored line opens; the line objects stay shown.
    EXPECT_EQ(label("/Immigrant/Line1"), "<color=red>Hello</color>");
    EXPECT_EQ(label("/Canvas/Slot1"), "<color=red>Hello</color>");
    EXPECT_EQ(label("/Canvas/Slot2"), "Papers?</color>");
    EXPECT_TRUE(engine.findPath("/Immigrant/Line2")->activeSelf());
    const std::vector<float> times = mumbles();
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 0.5f, 0.05f);
    EXPECT_NEAR(times[1], 2.0f, 0.05f);
}

TEST_F(DialogTest, EightLinesReuseTheSlotsAndTheFatMansMoneyDropsAtTheSixth) {
    game::Dialog& dialog = load({"1", "2", "3", "4", "5", "6", "7", "8"}, true);
    dialog.DialogStart();
    test::run(engine, 18);

    expectHappenings({
        {0.5f, "Line1 shown"},
        {0.5f, "Slot1 shown"},
        {2.0f, "Line2 shown"},
        {2.0f, "Slot2 shown"},
        {4.0f, "Line3 shown"},
        {4.0f, "Slot3 shown"},
        {4.0f, "Slot1 back"},
        // A reused slot is hidden and shown again, so its entry animation plays anew.
        {6.0f, "Line4 shown"},
        {6.0f, "Slot1 hidden"},
        {6.0f, "Slot1 shown"},
        {6.0f, "Slot2 back"},
        {8.0f, "Line5 shown"},
        {8.0f, "Slot2 hidden"},
        {8.0f, "Slot2 shown"},
        {8.0f, "Slot3 back"},
        {10.0f, "Line6 shown"},
        {10.0f, "Slot3 hidden"},
        {10.0f, "Slot3 shown"},
        {10.0f, "Money shown"},
        {10.0f, "Slot1 back"},
        {12.0f, "Line7 shown"},
        {12.0f, "Slot1 hidden"},
        {12.0f, "Slot1 shown"},
        {12.0f, "Slot2 back"},
        {14.0f, "Line8 shown"},
        {14.0f, "Slot2 hidden"},
        {14.0f, "Slot2 shown"},
        {14.0f, "Slot3 back"},
        // Only 1 s after the eighth line the closing starts.
        {15.0f, "Slot1 back"},
        {15.0f, "Slot2 back"},
        {15.0f, "Slot3 back"},
        {15.5f, "Slot1 hidden"},
        {15.5f, "Slot2 hidden"},
        {15.5f, "Slot3 hidden"},
    });
    EXPECT_EQ(label("/Canvas/Slot1"), "7</color>");
    EXPECT_EQ(label("/Canvas/Slot2"), "8</color>");
    EXPECT_EQ(label("/Canvas/Slot3"), "6</color>");
    EXPECT_EQ(mumbles().size(), 8u);
    ASSERT_EQ(engine.recordedAudio().count("cues/drop"), 1);
    for (const auto& play : engine.recordedAudio().plays()) {
        if (play.clip != "cues/drop") continue;
        EXPECT_NEAR(play.time - start, 10.5f, 0.05f);
        EXPECT_FLOAT_EQ(play.volume, 0.5f);
    }
}

TEST_F(DialogTest, NoLinesClosesAtTwoAndAHalfSecondsWithoutMumbling) {
    game::Dialog& dialog = load({});
    dialog.DialogStart();
    test::run(engine, 4);
    // No slot was ever shown, so none has anything to slide out or hide.
    expectHappenings({});
    EXPECT_TRUE(mumbles().empty());
    EXPECT_FALSE(engine.findPath("/Canvas/Slot1")->activeSelf());
}

// A slot that is not on screen has nothing to slide away; a "back" left pending on it would
// send the next immigrant's subtitle away the moment it appears.
TEST_F(DialogTest, ClosingLeavesNoSlideOutPendingOnSlotsThatWereNotShown) {
    game::Dialog& dialog = load({"only line"});
    dialog.DialogStart();
    test::run(engine, 4);
    ShowProbe::journal().clear();

    dialog._text1 = "again";
    dialog._text2 = "second";
    start = engine.time().time;
    dialog.DialogStart();
    test::run(engine, 3);
    // Line 1's object still shows the first talk's record, so only its slot appears anew.
    expectHappenings({{0.5f, "Slot1 shown"}, {2.0f, "Line2 shown"}, {2.0f, "Slot2 shown"}});
}

TEST_F(DialogTest, WalkingOffMidTalkEmptiesTheLinesAndEndsTheTalk) {
    game::Dialog& dialog = load({"1", "2", "3", "4", "5", "6", "7", "8"});
    dialog.DialogStart();
    test::run(engine, 5);  // the third line is on screen, the fourth is due at 6 s
    dialog.CleanDialog();
    for (int k = 1; k <= game::Dialog::kLineCount; ++k) EXPECT_EQ(dialog.line(k), "");
    test::run(engine, 10);

    expectHappenings({
        {0.5f, "Line1 shown"},
        {0.5f, "Slot1 shown"},
        {2.0f, "Line2 shown"},
        {2.0f, "Slot2 shown"},
        {4.0f, "Line3 shown"},
        {4.0f, "Slot3 shown"},
        {4.0f, "Slot1 back"},
        {5.0f, "Line1 hidden"},
        {5.0f, "Line2 hidden"},
        {5.0f, "Line3 hidden"},
        // The wait after line 3 ends at 6 s and finds line 4 empty: 1.5 s, then closing.
        {7.5f, "Slot1 back"},
        {7.5f, "Slot2 back"},
        {7.5f, "Slot3 back"},
        {8.0f, "Slot1 hidden"},
        {8.0f, "Slot2 hidden"},
        {8.0f, "Slot3 hidden"},
    });
    EXPECT_EQ(mumbles().size(), 3u);
}

// --- The lines' language ---

Json translator() {
    Json t = {{"type", "DialogAndReasonTranslator"}};
    for (const char* prefix : {"eng", "chi", "rus", "spa", "ger", "por", "fre", "tur"}) {
        for (int k = 1; k <= 8; ++k)
            t[std::string(prefix) + std::to_string(k) + "Txt"] =
                std::string(prefix) + " line " + std::to_string(k);
        t[std::string(prefix) + "Reason"] = std::string(prefix) + " reason";
    }
    return t;
}

std::string translatedScene(bool withReason) {
    Json components = {{{"type", "Dialog"}, {"_text1", "scene line 1"}, {"_text2", "scene line 2"}},
                       translator()};
    if (withReason) components.push_back({{"type", "Reason"}, {"reason", "scene reason"}});
    Json scene = {{"scene", "TranslatorTest"},
                  {"objects", {{{"name", "Immigrant"}, {"components", components}}}}};
    return scene.dump();
}

struct LanguageCase {
    const char* name;
    std::vector<std::pair<const char*, int>> flags;
    std::string line1, line8, reason;
};

class TranslatorTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(TranslatorTest, CopiesTheFirstSetLanguageIntoDialogAndReason) {
    const LanguageCase& c = GetParam();
    test::TempEngine env;
    for (const auto& [key, value] : c.flags) env.engine().store().setInt(key, value);
    ASSERT_TRUE(test::loadScene(env.engine(), translatedScene(true)));
    GameObject* immigrant = env.engine().findPath("/Immigrant");
    const auto* dialog = immigrant->getComponent<game::Dialog>();
    EXPECT_EQ(dialog->_text1, c.line1);
    EXPECT_EQ(dialog->_text8, c.line8);
    EXPECT_EQ(immigrant->getComponent<game::Reason>()->reason, c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, TranslatorTest,
    ::testing::Values(
        LanguageCase{"Russian", {{"russian", 50}}, "rus line 1", "rus line 8", "rus reason"},
        // English comes first in the fixed order; Turkish last.
        LanguageCase{"EnglishBeforeTurkish",
                     {{"turkish", 50}, {"english", 50}},
                     "eng line 1",
                     "eng line 8",
                     "eng reason"},
        LanguageCase{"Turkish", {{"turkish", 50}}, "tur line 1", "tur line 8", "tur reason"},
        // A flag reads as set from 6 on.
        LanguageCase{"BelowSixIsClear",
                     {{"chinese", 0}, {"simplifiedchinese", 5}, {"french", 6}},
                     "fre line 1",
                     "fre line 8",
                     "fre reason"},
        // No language: the scene's own texts stay, nothing falls back to English.
        LanguageCase{"NoFlag", {}, "scene line 1", "", "scene reason"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TranslatorWithoutReason, TranslatesOnlyTheLines) {
    test::TempEngine env;
    env.engine().store().setInt("german", 50);
    ASSERT_TRUE(test::loadScene(env.engine(), translatedScene(false)));
    const auto* dialog = env.engine().findPath("/Immigrant")->getComponent<game::Dialog>();
    EXPECT_EQ(dialog->_text1, "ger line 1");
    EXPECT_EQ(dialog->_text8, "ger line 8");
}

// The scene's own lines are what the subtitles show when no language is chosen.
TEST_F(DialogTest, WithoutALanguageFlagTheScenesLinesAreShown) {
    Json scene = Json::parse(dialogScene({"scene hello"}));
    for (auto& object : scene["objects"])
        if (object["name"] == "Immigrant") object["components"].push_back(translator());
    ASSERT_TRUE(test::loadScene(engine, scene.dump()));
    auto* dialog = engine.findPath("/Immigrant")->getComponent<game::Dialog>();
    dialog->DialogStart();
    test::run(engine, 1);
    EXPECT_EQ(label("/Canvas/Slot1"), "scene hello</color>");
}

}  // namespace
