// The desk test scene (scenes/test/DeskFixture.json) in a fresh engine: the desk camera with
// the controller and the hand-over, a table with three documents, both stamps, the gun key, the
// call control, money, the computer and one immigrant at the window, the hint objects and the
// sound cues. The player sits at the desk from the start and English is chosen.
//
// Tests aim the desk camera at an object and press buttons as a player would.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/recording_audio.h"
#include "game/desk/player_desk_controller.h"
#include "game/immigrants/drag_drop_script.h"
#include "test_support.h"

namespace test {

class DeskTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(engine.loadScene("test/DeskFixture", &error)) << error;
        engine.store().setInt("english", 50);
        desk = object("/Desk").getComponent<game::PlayerDeskController>();
        handOver = object("/Desk").getComponent<game::DragDropScript>();
        test::run(engine, 0.5f);  // Start, and the documents settle on the table
    }

    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = engine.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Turns the desk camera towards the object's (or a point's) world position.
    void aim(const std::string& path) { aimAt(object(path).transform().position()); }
    void aimAt(engine::Vec3 point) { object("/Desk").transform().lookAt(point); }
    // The button is down for exactly one frame.
    void press(const std::string& button) {
        engine.input().setButton(button, true);
        engine.step(kFrame);
        engine.input().setButton(button, false);
        engine.step(kFrame);
    }
    void aimAndPress(const std::string& path, const std::string& button) {
        aim(path);
        engine.step(kFrame);
        press(button);
    }
    void wait(float seconds) { test::run(engine, seconds); }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    int plays(const std::string& clip) { return engine.recordedAudio().count(clip); }
    // Takes a stamp from the desk and waits until it is in the hand.
    void takeStamp(const std::string& path) {
        aimAndPress(path, "hand");
        wait(1.1f);
    }

    TempEngine env;
    engine::Engine& engine = env.engine();
    game::PlayerDeskController* desk = nullptr;
    game::DragDropScript* handOver = nullptr;
};

}  // namespace test
