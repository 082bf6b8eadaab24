// The town's wagering area (scenes/main/wagering.json, as the game loads it) with what it needs
// around it: the cue service with the wagering cues, a walking player and crosshair to switch
// off, and the ad stand-in that takes the interstitial requests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/recording_audio.h"
#include "game/ads/desktop_ad_stand_in.h"
#include "test_support.h"

namespace test {

// The area's objects plus the surroundings above, as one scene.
inline std::string wageringScene() {
    std::ifstream file(std::string(STAVROSKA_SOURCE_DIR) + "/scenes/main/wagering.json");
    nlohmann::json area = nlohmann::json::parse(file);
    nlohmann::json surroundings = nlohmann::json::parse(R"([
      {"name": "Audio", "components": [
        {"type": "AudioSource"},
        {"type": "AudioManager", "mySource": "/Audio", "gamblingClick": "cues/gamblingClick",
         "winCoinSfx": "cues/winCoinSfx", "lever": "cues/lever", "finishHorse": "cues/finishHorse"}]},
      {"name": "Player"},
      {"name": "Crosshair"},
      {"name": "Ads", "components": [{"type": "DesktopAdStandIn"}]}])");
    area["scene"] = "WageringFixture";
    // The tables switch the walking player and its crosshair off and on again.
    for (auto& object : area["objects"])
        for (auto& component : object.at("components"))
            if (component["type"] == "GamblingHeadsOrTails" || component["type"] == "HorseRacing") {
                component["playerMotor"] = "/Player";
                component["crosshair"] = "/Crosshair";
            }
    for (auto& object : surroundings) area["objects"].push_back(object);
    return area.dump();
}

class WageringTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        ASSERT_TRUE(loadScene(engine, wageringScene()));
        engine.step(kFrame);
    }

    int plays(const std::string& clip) const { return engine.recordedAudio().count(clip); }
    int interstitials() const {
        int n = 0;
        for (const std::string& call : engine.findObjectOfType<game::DesktopAdStandIn>()->calls)
            n += call == "SDK interstitial";
        return n;
    }
    // "noads" set (the player bought the removal of ads) or absent.
    void removeAds(bool removed) {
        if (removed)
            engine.store().setInt("noads", 50);
        else
            engine.store().deleteKey("noads");
    }
    int money() { return engine.store().getInt("money"); }
    bool shown(const char* path) const { return engine.findPath(path)->activeInHierarchy(); }
    void wait(float seconds) { run(engine, seconds, kFrame); }

    TempEngine env;
    engine::Engine& engine = env.engine();
};

}  // namespace test
