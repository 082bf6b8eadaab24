// The front door of the game: the menu and the game scene reading back the volume, Exit, the
// game scene's start modes, the scene loader's label and its failure, the options panel's
// window sizes and the game scene's fixed render resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/render.h"
#include "engine/screen.h"
#include "engine/ui.h"
#include "game/progress/game_manager.h"
#include "game/progress/menu_manager.h"
#include "game/progress/progress_keys.h"
#include "game/progress/scene_loader.h"
#include "game/progress/settings_menu.h"
#include "game/town/first_person_controller.h"
#include "test_support.h"

namespace {

namespace progress = game::progress;

// Tests the way into the game and out of it: what the menu and the game scene read back from the
// store, how the loader, the options and the pause act, and what the screen is asked for. Each
// case builds its own engine, puts values in the store or the window before loading, and then
// steps the clock, because much of the behaviour runs only in the first frames after a load. Small
// scenes written as JSON text isolate one component, while the real Menu and Main scenes are
// loaded where their own wiring matters. Refusals and failed loads are recognised by searching the
// engine's log for a piece of text.
bool logged(engine::Engine& engine, const std::string& text) {
    const auto& lines = engine.log().lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(GameFlow, BothScenesPutTheStoredVolumeOnTheirSliderAndMixer) {
    struct Case {
        const char* scene;
        bool stored;
        float volume;
    };
    // Where nothing is stored, the expected volume is 0, the same value that must then reach both
    // the mixer and the slider.
    const Case cases[] = {
        {"Menu", false, 0}, {"Menu", true, -24}, {"Main", false, 0}, {"Main", true, -12.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.stored ? " stored" : " absent"));
        test::TempEngine env;
        engine::Engine& e = env.engine();
        if (c.stored) progress::saveVolume(e.store(), c.volume);
        ASSERT_TRUE(e.loadScene(c.scene));
        test::run(e, 0.1f);
        const auto* mixer = e.findObjectOfType<engine::AudioMixer>();
        ASSERT_NE(mixer, nullptr);
        // Starts at 1, which no row expects, so a mixer that reported success without writing the
        // level would be noticed.
        float level = 1;
        ASSERT_TRUE(mixer->getFloat("volume", level));
        EXPECT_FLOAT_EQ(level, c.volume);
        const auto* slider =
            e.findPath("/Options/Canvas/Panel/Frame/Face/Volume")->getComponent<engine::Slider>();
        EXPECT_FLOAT_EQ(slider->value(), c.volume);
        EXPECT_EQ(e.store().hasKey(progress::kVolume), c.stored);  // reading writes nothing
    }
}

TEST(GameFlow, ExitAsksTheProgramToEndWithTheStoreOnDisk) {
    test::TempEngine env;
    engine::Engine& e = env.engine();
    ASSERT_TRUE(e.loadScene("Menu"));
    test::run(e, 0.1f);
    progress::saveVolume(e.store(), -7);
    // Checked before ExitGame, so that the true below is known to come from it.
    EXPECT_FALSE(e.service<engine::Application>().quitRequested());
    e.findObjectOfType<game::MenuManager>()->ExitGame();
    e.step(1.0f / 60);
    EXPECT_TRUE(e.service<engine::Application>().quitRequested());
    // A second store opened on the same folder sees only what has been written to disk, while the
    // first engine is still running with its values in memory.
    engine::PreferencesStore reread(env.dataDir());
    EXPECT_FLOAT_EQ(progress::savedVolume(reread), -7);
}

// A game scene in miniature: every object GameManager shows or hides, each starting shown.
const char* kStartScene = R"({ "scene": "Start", "objects": [
  { "name": "Desk" }, { "name": "Motor" }, { "name": "DeskUi" }, { "name": "Info" },
  { "name": "Civil" }, { "name": "Hud" }, { "name": "Letter" }, { "name": "Door" },
  { "name": "Save" },
  { "name": "Game", "components": [ { "type": "GameManager", "isDeskCameraActive": %DESK%,
      "isPlayerMotorActive": %MOTOR%, "playerDeskCamera": "/Desk", "playerMotor": "/Motor",
      "deskCanvas": "/DeskUi", "generalInfoText": "/Info", "civilObj": "/Civil",
      "hudCanvas": "/Hud", "letter": "/Letter", "doorBoxCoolder": "/Door",
      "saveicon": "/Save" } ] } ] })";

// The numbers 6 and 7 are the lengths of the two placeholders and must change with their names.
// Each placeholder must occur in the scene text, as replace throws when find returns npos.
std::string startScene(bool desk, bool motor) {
    std::string s = kStartScene;
    s.replace(s.find("%DESK%"), 6, desk ? "true" : "false");
    s.replace(s.find("%MOTOR%"), 7, motor ? "true" : "false");
    return s;
}

TEST(GameFlow, TheGameSceneStartsAtTheDeskOrOnFootAfterHalfASecond) {
    struct Case {
        const char* what;
        // With both set, the desk camera and the civilian are shown as at the desk, but the desk's
        // canvas is hidden as on foot and the info text is hidden as at the desk.
        bool desk, motor;
        // Shown after Init: Desk, Motor, DeskUi, Info, Civil.
        bool shown[5];
    };
    const Case cases[] = {
        {"on foot", false, true, {false, true, false, true, false}},
        {"at the desk", true, false, {true, false, true, false, true}},
        {"both asked for: the desk wins", true, true, {true, false, false, false, true}},
        {"neither: the scene stays", false, false, {true, true, true, true, true}},
    };
    // In the order of the shown array in each case; the loop below pairs them by index.
    const char* paths[] = {"/Desk", "/Motor", "/DeskUi", "/Info", "/Civil"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempEngine env;
        engine::Engine& e = env.engine();
        ASSERT_TRUE(test::loadScene(e, startScene(c.desk, c.motor)));
        // 0.4 s and then 0.2 s more bracket Init at half a second: everything is still as the
        // scene file has it at 0.4 s and settled at 0.6 s.
        test::run(e, 0.4f);
        EXPECT_TRUE(e.findPath("/Motor")->activeSelf());  // nothing before Init
        EXPECT_FALSE(e.store().hasKey(progress::kGameStart));
        test::run(e, 0.2f);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(e.findPath(paths[i])->activeSelf(), c.shown[i]) << paths[i];
        // Written in all four cases, also when neither mode was asked for and no object changed.
        EXPECT_EQ(e.store().getInt(progress::kGameStart), progress::kFlagSet);
    }
}

TEST(GameFlow, ASignedLetterIsGoneAtStartAndAStartedGameHidesTheSaveIcon) {
    struct Case {
        const char* what;
        int32_t letter, gameStart;
        bool letterShown, hudShown, saveShown;
        int32_t gameStartAfter;
    };
    const Case cases[] = {
        {"new game", 0, 0, true, false, true, 50},
        {"letter signed, game started", 50, 50, false, true, false, 50},
        // 5 reads as started for the writer (not "< 5") but not for the save icon (not > 5).
        {"a stored 5", 0, 5, true, false, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempEngine env;
        engine::Engine& e = env.engine();
        // Both values go into the store before the scene loads, so that they are there when
        // GameManager starts.
        e.store().setInt(progress::kLetter, c.letter);
        e.store().setInt(progress::kGameStart, c.gameStart);
        ASSERT_TRUE(test::loadScene(e, startScene(true, false)));
        test::run(e, 0.6f);
        EXPECT_EQ(e.findPath("/Letter")->activeSelf(), c.letterShown);
        // The door's object goes with the letter: both stay for an unsigned letter and both are
        // gone for a signed one, while the HUD does the opposite.
        EXPECT_EQ(e.findPath("/Door")->activeSelf(), c.letterShown);
        EXPECT_EQ(e.findPath("/Hud")->activeSelf(), c.hudShown);
        EXPECT_EQ(e.findPath("/Save")->activeSelf(), c.saveShown);
        EXPECT_EQ(e.store().getInt(progress::kGameStart), c.gameStartAfter);
    }
}

// The label begins as "old" so that its emptying at the start can be told from a label that never
// had a text.
const char* kLoaderScene = R"({ "scene": "Loader", "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Label", "components": [ { "type": "Text", "text": "old" } ] } ] },
  { "name": "Loader", "components": [ { "type": "SceneLoader", "loadingText": "/Canvas/Label" } ] }
] })";

TEST(GameFlow, TheLoadingLabelFollowsItsOwnLanguageRule) {
    struct Case {
        int language;  // -1: no flag set
        const char* label;
    };
    const Case cases[] = {
        {-1, ""}, {0, "载入中..."}, {1, "载入中..."}, {2, "загрузка..."}, {7, "Yükleniyor..."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        test::TempEngine env;
        engine::Engine& e = env.engine();
        // All eight flags are written, the chosen one as 50 and the rest as 0. For -1 no index
        // matches, so every flag is present but off, and the label must stay empty.
        for (int i = 0; i < 8; ++i)
            e.store().setInt(progress::kLanguageFlags[i], i == c.language ? 50 : 0);
        ASSERT_TRUE(test::loadScene(e, kLoaderScene));
        e.step(1.0f / 60);
        auto* label = e.findPath("/Canvas/Label")->getComponent<engine::Text>();
        EXPECT_EQ(label->text, "");  // emptied at start
        e.findObjectOfType<game::SceneLoader>()->GoGame();
        // Read with no step after GoGame, so the call itself has to set the text.
        EXPECT_EQ(label->text, c.label);
    }
}

TEST(GameFlow, AFailedLoadKeepsTheMenuAndTheLabelBlinking) {
    // A scene folder with no game scene in it.
    test::TempDir scenes, data;
    // The scene folder is empty, so the loader's request for the game scene has to fail; the
    // loader's own scene comes from text and does not need the folder. Both folders are declared
    // before the engine and therefore outlive it.
    engine::EngineConfig config;
    config.dataDir = data.path();
    config.sceneDir = scenes.path();
    engine::Engine e(config);
    ASSERT_TRUE(test::loadScene(e, kLoaderScene));
    e.step(1.0f / 60);
    auto* loader = e.findObjectOfType<game::SceneLoader>();
    loader->GoGame();
    loader->GoGame();  // a second call changes nothing
    auto* label = e.findPath("/Canvas/Label")->getComponent<engine::Text>();
    // Each starts at the opposite end of the range, so the two limits checked after the loop can
    // only be met by values really seen.
    float lowest = 1, highest = 0;
    // 180 frames are 3 s, one and a half periods of the 2 s triangle, so both the bottom and the
    // top are passed.
    for (int frame = 0; frame < 180; ++frame) {
        e.step(1.0f / 60);
        lowest = std::min(lowest, label->color.a);
        highest = std::max(highest, label->color.a);
        // The triangle of the running time: 0 at whole even seconds, 1 at odd ones.
        const float t = e.time().time;
        // At t = 3.25 the phase is 1.25 and the alpha 2 - 1.25 = 0.75; at t = 2.5 the phase is 0.5
        // and is itself the alpha.
        const float phase = std::fmod(t, 2.0f);
        EXPECT_NEAR(label->color.a, phase <= 1 ? phase : 2 - phase, 1e-4);
    }
    EXPECT_LT(lowest, 0.05f);
    EXPECT_GT(highest, 0.95f);
    EXPECT_EQ(e.sceneName(), "Loader");
    EXPECT_TRUE(logged(e, "Main"));
}

TEST(GameFlow, EscPausesTheGameAndLeavingToTheMenuReleasesTheLook) {
    test::TempEngine env;
    engine::Engine& e = env.engine();
    ASSERT_TRUE(e.loadScene("Main"));
    e.step(1.0f / 60);
    // The button is held for one frame and released for another, so that the next call is a new
    // press. The steps must still handle input while timeScale is 0, or the second press could not
    // end the pause.
    auto press = [&] {
        e.input().setButton("esc", true);
        e.step(1.0f / 60);
        e.input().setButton("esc", false);
        e.step(1.0f / 60);
    };
    press();
    EXPECT_FLOAT_EQ(e.time().timeScale, 0);
    EXPECT_TRUE(game::FirstPersonController::mouseStuck);
    press();
    EXPECT_FLOAT_EQ(e.time().timeScale, 1);
    EXPECT_FALSE(game::FirstPersonController::mouseStuck);
    // Pauses once more, so that the menu is opened with the clock stopped and the look held, the
    // state that leaving has to undo.
    press();
    e.findObjectOfType<game::SettingsMenu>()->OpenMenu();
    e.step(1.0f / 60);
    EXPECT_EQ(e.sceneName(), "Menu");
    EXPECT_FALSE(game::FirstPersonController::mouseStuck);
    EXPECT_FLOAT_EQ(e.time().timeScale, 1);  // the menu starts the clock again
}

TEST(GameFlow, TheOptionsPanelAsksForOfferedWindowSizesOnly) {
    test::TempEngine env;
    engine::Engine& e = env.engine();
    ASSERT_TRUE(test::loadScene(e, R"({ "scene": "S", "objects": [ { "name": "O",
        "components": [ { "type": "SettingsMenu", "resolutions": [[1280, 800], [1920, 1200]] } ]
        } ] })"));
    e.step(1.0f / 60);
    auto* settings = e.findObjectOfType<game::SettingsMenu>();
    const engine::Screen& screen = e.service<engine::Screen>();
    struct Case {
        int index, width, height;
        bool refused;
    };
    // The rows share one engine and their order matters. Index 1 sets 1920 x 1200; 2, one past the
    // end of the list, and -1 are refused and must leave that size standing; 0 then changes it.
    const Case cases[] = {{1, 1920, 1200, false},
                          {2, 1920, 1200, true},
                          {-1, 1920, 1200, true},
                          {0, 1280, 800, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Cleared for each row, or the message of an earlier refusal would still be found when a
        // valid index is tested.
        e.log().clear();
        settings->SetResolution(c.index);
        EXPECT_EQ(screen.width(), c.width);
        EXPECT_EQ(screen.height(), c.height);
        EXPECT_EQ(logged(e, "no resolution"), c.refused);
    }
    settings->SetFullScreen(true);
    EXPECT_TRUE(screen.fullscreen());
    EXPECT_EQ(screen.width(), 1280);  // the size is kept for when full screen ends
}

// The game scene asks for its 3D view at 800 x 500 once it starts, and gives every camera the
// proportions the screen had then, so that the picture is not stretched; the window itself is
// left as the player has it, full screen or not.
TEST(GameFlow, TheGameSceneRendersAt800x500InTheScreensProportions) {
    struct Case {
        bool fullscreen;
        int width, height;
    };
    // Neither window has the 800 / 500 = 1.6 of the render size: they give about 1.78 and 1.33, so
    // a camera that took its proportions from the render size would fail in both rows.
    const Case cases[] = {{true, 1920, 1080}, {false, 1024, 768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        test::TempEngine env;
        engine::Engine& e = env.engine();
        engine::Screen& screen = e.service<engine::Screen>();
        // Reported before the load, because the cameras take the proportions the screen has when
        // the scene starts.
        screen.report(c.fullscreen, c.width, c.height);  // what the window is
        ASSERT_TRUE(e.loadScene("Main"));
        EXPECT_EQ(screen.renderWidth(), 0) << "asked before the scene started";
        e.step(1.0f / 60);
        EXPECT_EQ(screen.renderWidth(), 800);
        EXPECT_EQ(screen.renderHeight(), 500);
        EXPECT_EQ(screen.fullscreen(), c.fullscreen);
        EXPECT_EQ(screen.width(), c.width);
        EXPECT_EQ(screen.height(), c.height);
        // Cameras that are hidden at the start are included, since they would show a stretched
        // picture as soon as the game switched to them.
        const auto cameras = e.findObjectsOfType<engine::Camera>(/*includeInactive=*/true);
        // Keeps the loop below from passing with nothing to check if the cameras were not found.
        ASSERT_GE(cameras.size(), 3u);
        for (const engine::Camera* camera : cameras)
            EXPECT_FLOAT_EQ(camera->aspect, static_cast<float>(c.width) / c.height)
                << camera->gameObject().path()
                << " keeps the layout's proportions: give it a CameraQuality in "
                   "scenes/main/game_start.json";
    }
}

}  // namespace
