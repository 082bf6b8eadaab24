// The test scene of the working day (scenes/test/DayQueue.json) loaded into a fresh engine,
// with the few moves the desk and the hand-over would make, for the queue and walker tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/recording_audio.h"
#include "game/desk/player_desk_controller.h"
#include "game/immigrants/immigrant.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/immigrants/papers.h"
#include "game/immigrants/work_desk_manager.h"
#include "test_support.h"

namespace test {

class DayQueueTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(engine.loadScene("test/DayQueue", &error)) << error;
        engine.store().setInt("english", 50);
        manager = engine.findPath("/ImmigrantManager")->getComponent<game::ImmigrantManager>();
        engine.step(kFrame);  // Start: the manager finds the desk and the work shift
    }

    game::Immigrant& person(const std::string& name) {
        return *engine.findPath("/Crowd/" + name)->getComponent<game::Immigrant>();
    }
    engine::GameObject& object(const std::string& path) { return *engine.findPath(path); }
    game::Immigrant* active() { return manager->activeImmigrant.get(); }

    // Steps frames until `done` holds; false if it still does not after `maxSeconds`.
    bool runUntil(const std::function<bool()>& done, float maxSeconds) {
        for (float t = 0; t < maxSeconds; t += kFrame) {
            if (done()) return true;
            engine.step(kFrame);
        }
        return done();
    }
    bool standsAtWindow(const game::Immigrant& p) {
        return p.myEnum == game::ImmigrandEnum::Query && p.speed == 0 && p.queryPosDistance <= 0.5f;
    }
    // Calls the next immigrant and lets it walk to the window; returns it.
    game::Immigrant& callToWindow() {
        manager->Next();
        game::Immigrant* called = active();
        EXPECT_NE(called, nullptr);
        EXPECT_TRUE(runUntil([&] { return standsAtWindow(*called); }, 30)) << "never arrived";
        return *called;
    }
    // What the hand-over does once every document is back with a stamped passport.
    void giveBack(game::Immigrant& p, bool approved) {
        if (approved)
            p.SetEnumAccess();
        else
            p.SetEnumReject();
        p.papers->papersCount = 0;
    }
    // Steps until the person starts walking off; returns the scaled time of that frame.
    float runUntilWalkingOff(const game::Immigrant& p) {
        EXPECT_TRUE(runUntil([&] { return p.speed == game::Immigrant::WALK_SPEED; }, 2));
        return engine.time().time;
    }
    int plays(const std::string& clip) { return engine.recordedAudio().count(clip); }
    int logCount(const std::string& line) {
        int n = 0;
        for (const auto& l : engine.log().lines()) n += l == line;
        return n;
    }

    TempEngine env;
    engine::Engine& engine = env.engine();
    game::ImmigrantManager* manager = nullptr;
};

}  // namespace test
