// A small town fixture for the world ray and the hint pop-up: an eye (the walking player's
// camera) that tests turn towards one usable object at a time, each object 2 units ahead of it,
// the HUD the ray writes into, the sound cues, and stand-ins for the components of other
// folders that the ray reaches by name (the night's sleep panel, the car, the context tips).
//
// Those stand-ins are registered under the real names only while no real component of that
// name is in the program, and tests read them only through the fields their owners declare, so
// the same tests hold once the real components are built.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/recording_audio.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/town/bound_component.h"
#include "game/town/player_raycast.h"
#include "game/town/tooltip.h"
#include "test_support.h"

namespace test {

// Records the calls the ray hands over to the night, the bus and the wagering tables.
class WorldRayProbe : public engine::Behaviour {
public:
    int sleeps = 0, heads = 0, horses = 0, buses = 0;
    void Sleep() { ++sleeps; }
    void PlayHeadsOrTails() { ++heads; }
    void OpenHorseRacingPanel() { ++horses; }
    void OpenPanel() { ++buses; }
    static void describe(engine::TypeBuilder<WorldRayProbe>& t) {
        t.method("Sleep", &WorldRayProbe::Sleep);
        t.method("PlayHeadsOrTails", &WorldRayProbe::PlayHeadsOrTails);
        t.method("OpenHorseRacingPanel", &WorldRayProbe::OpenHorseRacingPanel);
        t.method("OpenPanel", &WorldRayProbe::OpenPanel);
    }
};

// Stand-ins with the fields the ray uses, as their owners declare them.
class StandInSleepPanel : public engine::Behaviour {
public:
    int uncleSickPoint = 0, wifeSickPoint = 0, sonSickPoint = 0, motherinLawSickPoint = 0;
    static void describe(engine::TypeBuilder<StandInSleepPanel>& t) {
        t.field("uncleSickPoint", &StandInSleepPanel::uncleSickPoint);
        t.field("wifeSickPoint", &StandInSleepPanel::wifeSickPoint);
        t.field("sonSickPoint", &StandInSleepPanel::sonSickPoint);
        t.field("motherinLawSickPoint", &StandInSleepPanel::motherinLawSickPoint);
    }
};
class StandInRearWheelDrive : public engine::Behaviour {
public:
    float fuel = 50, fuelCount = 50;
    static void describe(engine::TypeBuilder<StandInRearWheelDrive>& t) {
        t.field("fuel", &StandInRearWheelDrive::fuel);
        t.field("fuelCount", &StandInRearWheelDrive::fuelCount);
    }
};
class StandInEnterCarScript : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> enterCarAnim;
    static void describe(engine::TypeBuilder<StandInEnterCarScript>& t) {
        t.field("enterCarAnim", &StandInEnterCarScript::enterCarAnim);
    }
};
class StandInGameTips : public engine::Behaviour {
public:
    int tipsIndex = 0;
    void setTipsIndex(int index) { tipsIndex = index; }
    static void describe(engine::TypeBuilder<StandInGameTips>& t) {
        t.field("tipsIndex", &StandInGameTips::tipsIndex);
        t.method("setTipsIndex", &StandInGameTips::setTipsIndex);
    }
};

// Registers the stand-ins under the names the ray looks for, where nothing else holds them.
void registerWorldStandIns();

class WorldTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override;

    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = engine.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Puts the eye 2 units in front of the object, looking straight at it, for the next frame.
    void aim(const std::string& path, float distance = 2) {
        const engine::Vec3 at = object(path).transform().position();
        eye().transform().setPosition(at - engine::Vec3{0, 0, distance});
        eye().transform().lookAt(at);
    }
    void aimAndStep(const std::string& path) {
        aim(path);
        engine.step(kFrame);
    }
    // The interact button is down for exactly one frame.
    void press(const std::string& button = "keye") {
        engine.input().setButton(button, true);
        engine.step(kFrame);
        engine.input().setButton(button, false);
        engine.step(kFrame);
    }
    void wait(float seconds) { test::run(engine, seconds, kFrame); }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    int plays(const std::string& clip) { return engine.recordedAudio().count(clip); }
    // How often the clip played at that volume.
    int plays(const std::string& clip, float volume);
    std::string text(const std::string& path) {
        return object(path).getComponent<engine::Text>()->text;
    }
    std::string info() { return text("/HUD/Info"); }
    std::string family() { return text("/HUD/Family"); }
    std::string hintText() { return text("/HUD/Hint"); }
    bool hintIn() { return object("/Hints").getComponent<engine::Animator>()->getBool("on"); }
    std::string crosshairImage() {
        return object("/HUD/Crosshair").getComponent<engine::Image>()->image;
    }
    engine::GameObject& eye() { return object("/Player/Eye"); }
    // A field of a component the ray reaches by name, as its owner declares it.
    float boundNumber(const std::string& path, const char* type, const char* field) {
        return game::bound::getNumber(game::bound::find(&object(path), type), field).value_or(-1);
    }
    void setBound(const std::string& path, const char* type, const char* field, engine::Json v) {
        ASSERT_TRUE(game::bound::set(game::bound::find(&object(path), type), field, v));
    }

    test::TempEngine env;
    engine::Engine& engine = env.engine();
    game::PlayerRaycast* ray = nullptr;
    WorldRayProbe* probe = nullptr;
};

}  // namespace test
