// The night and the endings as the game scene has them (scenes/main/night.json and
// scenes/main/endings.json), loaded together with a few stand-in objects for what other areas
// provide: the queue, the work shift, the walking player, the family's figures, the bus (a
// bare object: the night looks its BusPanel up by name), the ad link and the cues the night
// plays. A "Menu" scene of one object waits in the fixture's own scene folder, so the
// ending's return to the menu can be seen.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/recording_audio.h"
#include "engine/ui.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/progress/end_game_manager.h"
#include "game/progress/progress_keys.h"
#include "game/town/day_time_control_door.h"
#include "game/town/sleep_manager.h"
#include "game/town/sleep_panel.h"
#include "test_support.h"

namespace test {

inline engine::Json readSceneFile(const std::string& relative) {
    std::ifstream in(std::string(STAVROSKA_SOURCE_DIR) + "/scenes/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return engine::Json::parse(text.str());
}

// The two area files plus the stand-ins at the paths the areas name, as one scene text.
inline std::string nightSceneText() {
    engine::Json scene = engine::Json::parse(R"({"scene": "NightFixture", "objects": [
      {"name": "AudioManager", "components": [{"type": "AudioSource"},
        {"type": "AudioManager", "mySource": "/AudioManager", "yawn": "cues/yawn",
         "switchWet": "cues/switchWet", "map": "cues/map", "gamblingClick": "cues/gamblingClick"}]},
      {"name": "ImmigrantManager", "components": [{"type": "ImmigrantManager"}]},
      {"name": "Player", "tag": "Player"},
      {"name": "House", "children": [{"name": "Bedroom", "children": [
          {"name": "Uncle"}, {"name": "Wife"}, {"name": "Son"}, {"name": "MotherInLaw"}]}]},
      {"name": "WorkDesk", "components": [{"type": "WorkDeskManager"}]},
      {"name": "Bus"},
      {"name": "AdLink", "components": [{"type": "AdEmptyLink"}]}]})");
    for (const char* area : {"main/night.json", "main/endings.json"}) {
        const engine::Json file = readSceneFile(area);
        for (const engine::Json& object : file["objects"]) scene["objects"].push_back(object);
    }
    return scene.dump();
}

class NightTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    NightTest() {
        std::ofstream(scenes.path() / "Menu.json") << R"({"objects": [{"name": "MenuProbe"}]})";
        engine::EngineConfig config;
        config.dataDir = data.path();
        config.sceneDir = scenes.path();
        engine = std::make_unique<engine::Engine>(config);
    }

    void SetUp() override {
        store().deleteAll();
        std::string error;
        ASSERT_TRUE(engine->loadSceneFromText(nightSceneText(), "night fixture", &error)) << error;
        store().setInt(std::string(game::progress::kMoney), 1000);
        store().setInt(std::string(game::progress::kGameStart), 50);
        sleep = object("/Night").getComponent<game::SleepManager>();
        panel = object("/Night/SleepPanel").getComponent<game::SleepPanel>();
        queue = object("/ImmigrantManager").getComponent<game::ImmigrantManager>();
        endings = object("/Endings").getComponent<game::EndGameManager>();
        step();
    }

    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = engine->findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    engine::PreferencesStore& store() const { return engine->store(); }
    int money() { return game::progress::money(store()); }
    void setMoney(int amount) { store().setInt(std::string(game::progress::kMoney), amount); }
    const std::string& label(const std::string& path) {
        return object(path).getComponent<engine::Text>()->text;
    }
    engine::Toggle& toggle(const char* name) {
        return *object(std::string("/Night/SleepPanel/") + name).getComponent<engine::Toggle>();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->step(kFrame);
    }
    void run(float seconds) { test::run(*engine, seconds, kFrame); }
    // Calls `action` from inside a frame, as a button click would reach it, and runs one more
    // frame, in which every component has seen what the action did.
    void inFrame(const std::function<void()>& action);

    // The queue's day is done (unless `dayDone` is false); the officer goes to bed and the
    // panel comes up.
    void sleepUntilPanel(bool dayDone = true) {
        queue->dayEnd = dayDone;
        inFrame([&] { sleep->Sleep(); });
        run(game::SleepManager::kFallAsleepSeconds + game::SleepManager::kFadeSeconds + 0.1f);
        ASSERT_TRUE(shown("/Night/SleepPanel"));
    }
    // Confirms the panel and lets the morning's fade finish.
    void wakeUp() {
        inFrame([&] { sleep->WakeUp(); });
        run(game::SleepManager::kFadeSeconds + 0.1f);
    }
    int logCount(const std::string& line) {
        int n = 0;
        for (const auto& l : engine->log().lines()) n += l.find(line) != std::string::npos;
        return n;
    }

    TempDir data, scenes;
    std::unique_ptr<engine::Engine> engine;
    game::SleepManager* sleep = nullptr;
    game::SleepPanel* panel = nullptr;
    game::ImmigrantManager* queue = nullptr;
    game::EndGameManager* endings = nullptr;
};

// Delivers one call from an Update, like the UI system's clicks and the scenario runner's
// "call": a component on its own object that runs the action once in the next frame.
// Registered by night_test.cpp.
class NightCaller : public engine::Behaviour {
public:
    std::function<void()> action;
    static void describe(engine::TypeBuilder<NightCaller>&) {}

protected:
    void Update() override {
        if (auto a = std::exchange(action, nullptr)) a();
    }
};

inline void NightTest::inFrame(const std::function<void()>& action) {
    engine::GameObject* caller = engine->findPath("/NightCaller");
    if (!caller) {
        caller = engine->createObject("NightCaller");
        caller->addComponent<NightCaller>();
    }
    caller->getComponent<NightCaller>()->action = action;
    step(2);
}

}  // namespace test
