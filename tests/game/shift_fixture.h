// The shift test scene (scenes/test/ShiftFixture.json) in a fresh engine: the walking player
// facing the desk, the hidden desk view with the locker at its right, the gun key on the desk,
// one runner hidden on the crowd's side and his goal 25 units further. English is chosen.
//
// ShiftProbe stands for the parts of the game the shift calls through its event fields (the
// world hint, the game tips, the bus, the money display, the adverts) and records the calls.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/recording_audio.h"
#include "engine/type_registry.h"
#include "game/desk/player_desk_controller.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/immigrants/work_desk_manager.h"
#include "test_support.h"

namespace test {

class ShiftProbe : public engine::Behaviour {
public:
    std::vector<std::string> tooltips;
    int tipsIndex = -1;
    int busIsJob = 0, moneyShown = 0, adverts = 0;

    void Tooltip(std::string text) { tooltips.push_back(std::move(text)); }
    void TipsIndex(int index) { tipsIndex = index; }
    void BusIsJob() { ++busIsJob; }
    void MoneyShown() { ++moneyShown; }
    void Advert() { ++adverts; }

    static void describe(engine::TypeBuilder<ShiftProbe>& t) {
        t.method("Tooltip", &ShiftProbe::Tooltip);
        t.method("TipsIndex", &ShiftProbe::TipsIndex);
        t.method("BusIsJob", &ShiftProbe::BusIsJob);
        t.method("MoneyShown", &ShiftProbe::MoneyShown);
        t.method("Advert", &ShiftProbe::Advert);
    }
};

class ShiftTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(engine.loadScene("test/ShiftFixture", &error)) << error;
        engine.store().setInt("english", 50);
        shift = object("/Shift").getComponent<game::WorkDeskManager>();
        queue = object("/ImmigrantManager").getComponent<game::ImmigrantManager>();
        desk = object("/Desk").getComponent<game::PlayerDeskController>();
        engine.step(kFrame);
        probe().tooltips.clear();
    }

    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = engine.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    ShiftProbe& probe() { return *object("/Probe").getComponent<ShiftProbe>(); }
    // The button is down for exactly one frame.
    void press(const std::string& button) {
        engine.input().setButton(button, true);
        engine.step(kFrame);
        engine.input().setButton(button, false);
        engine.step(kFrame);
    }
    void wait(float seconds) { test::run(engine, seconds); }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    void setShown(const std::string& path, bool shown) { object(path).setActive(shown); }
    int plays(const std::string& clip) { return engine.recordedAudio().count(clip); }
    bool logged(const std::string& text) {
        const auto& lines = engine.log().lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }
    // Looks at the desk, presses "keye" and waits until the desk view is there.
    void sitDown() {
        press("keye");
        wait(1.1f);
        ASSERT_TRUE(shown("/Desk"));
    }
    // Turns the desk view towards the object's world position (plus `offset`).
    void aim(const std::string& path, engine::Vec3 offset = {}) {
        object("/Desk").transform().lookAt(object(path).transform().position() + offset);
    }
    void aimAndPress(const std::string& path, const std::string& button) {
        aim(path);
        engine.step(kFrame);
        press(button);
    }

    TempEngine env;
    engine::Engine& engine = env.engine();
    game::WorkDeskManager* shift = nullptr;
    game::ImmigrantManager* queue = nullptr;
    game::PlayerDeskController* desk = nullptr;
};

}  // namespace test
