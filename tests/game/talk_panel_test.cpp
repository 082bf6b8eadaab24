// The player's remark panel: the label changes at the call, the panel shows after the delay
// with its cue 0.35 s later, and it takes no other remark until 10 s after showing one.
#include "game/immigrants/talk_panel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/recording_audio.h"
#include "engine/ui.h"
#include "test_support.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// Counts the panel's "on" animation starting, with the time of each.
class PanelProbe : public Behaviour {
public:
    std::vector<float> shownAt;
    void Shown() { shownAt.push_back(time().time); }
    static void describe(TypeBuilder<PanelProbe>& t) { t.method("Shown", &PanelProbe::Shown); }
};
ENGINE_COMPONENT(PanelProbe);

std::string panelScene() {
    Json machine = {
        {"default", "Hidden"},
        {"states",
         {{{"name", "Hidden"}, {"length", 1}, {"loop", true}},
          {{"name", "On"},
           {"length", 3},
           {"events",
            {{{"time", 0},
              {"call",
               {{{"target", "/Panel"}, {"component", "PanelProbe"}, {"method", "Shown"}}}}}}}}}},
        {"transitions",
         {{{"from", "any"}, {"to", "On"}, {"trigger", "on"}},
          {{"from", "On"}, {"to", "Hidden"}, {"exitTime", 1}}}}};
    Json scene = {
        {"scene", "TalkPanelTest"},
        {"objects",
         {{{"name", "Audio"},
           {"components",
            {{{"type", "AudioSource"}},
             {{"type", "AudioManager"}, {"mySource", "/Audio"}, {"talk", "cues/talk"}}}}},
          {{"name", "Panel"},
           {"components",
            {{{"type", "Animator"}, {"machine", machine}},
             {{"type", "PanelProbe"}},
             {{"type", "TalkPanel"}, {"talkAnimator", "/Panel"}, {"talkText", "/Panel/Text"}}}},
           {"children", {{{"name", "Text"}, {"components", {{{"type", "Text"}}}}}}}}}}};
    return scene.dump();
}

class TalkPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::loadScene(engine, panelScene()));
        engine.step(1.0f / 60);
        start = engine.time().time;
        ASSERT_TRUE(game::TalkPanel::Instance);
    }
    game::TalkPanel& panel() { return *game::TalkPanel::Instance; }
    std::string label() { return engine.findPath("/Panel/Text")->getComponent<Text>()->text; }
    std::vector<float> shown() {
        std::vector<float> times = engine.findPath("/Panel")->getComponent<PanelProbe>()->shownAt;
        for (float& t : times) t -= start;
        return times;
    }
    std::vector<float> cues() {
        std::vector<float> times;
        for (const auto& play : engine.recordedAudio().plays())
            if (play.clip == "cues/talk") times.push_back(play.time - start);
        return times;
    }

    test::TempEngine env;
    Engine& engine = env.engine();
    float start = 0;
};

TEST_F(TalkPanelTest, LabelChangesAtOnceAndThePanelShowsAfterTheDelay) {
    panel().Talk("I have to turn on the computer!", 1.5f);
    EXPECT_EQ(label(), "I have to turn on the computer!");
    EXPECT_FALSE(panel().talkOn);
    test::run(engine, 3);

    const std::vector<float> times = shown();
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], 1.5f, 0.05f);
    const std::vector<float> cueTimes = cues();
    ASSERT_EQ(cueTimes.size(), 1u);
    EXPECT_NEAR(cueTimes[0], 1.85f, 0.05f);
    for (const auto& play : engine.recordedAudio().plays()) {
        if (play.clip != "cues/talk") continue;
        EXPECT_FLOAT_EQ(play.volume, 0.5f);
    }
}

TEST_F(TalkPanelTest, OfTwoRemarksThreeSecondsApartOnlyTheFirstIsShown) {
    panel().Talk("first", 0);
    test::run(engine, 3);
    panel().Talk("second", 0);
    test::run(engine, 3);

    EXPECT_EQ(label(), "first");
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(cues().size(), 1u);
}

// The lock-out counts from the moment the remark is shown, so a delayed remark blocks the
// panel for its delay plus 10 s; a remark sent while busy is dropped, never shown later.
TEST_F(TalkPanelTest, TheLockOutEndsTenSecondsAfterTheRemarkWasShown) {
    panel().Talk("first", 1.5f);
    test::run(engine, 11.3f);  // 9.8 s after the panel was shown
    panel().Talk("dropped", 0);
    EXPECT_EQ(label(), "first");
    test::run(engine, 0.4f);  // 10.2 s after
    EXPECT_TRUE(panel().talkOn);
    panel().Talk("second", 0);
    EXPECT_EQ(label(), "second");
    test::run(engine, 1);

    const std::vector<float> times = shown();
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[1], 11.7f, 0.05f);
}

}  // namespace
