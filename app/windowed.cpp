// The game in a window: the engine stepped at the real frame time, its scene drawn through the
// front end, input read from the window and sound played on the audio device.
#include <cstdio>
#include <string>

#include "frame_stats.h"
#include "options.h"

#if STAVROSKA_HAS_FRONTEND
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/frontend/front_end.h"
#include "engine/frontend/sdl_audio.h"
#include "engine/preferences.h"
#include "engine/scene_render.h"
#include "engine/screen.h"
#include "game/ads/ad_empty.h"
#include "game/desk/computer.h"
#include "game/desk/desk_look.h"
#include "game/desk/player_desk_controller.h"
#include "game/immigrants/drag_drop_script.h"
#include "game/progress/settings_menu.h"
#include "game/town/first_person_controller.h"
#include "game/town/mouse_look.h"
#include "input_settings.h"
#endif

namespace app {

namespace {

void complain(const std::string& message) {
    std::fprintf(stderr, "stavroska: %s\n", message.c_str());
}

}  // namespace

#if !STAVROSKA_HAS_FRONTEND

int runWindowed(const Options&) {
    complain("this binary was built without the window front end; use --headless");
    return 2;
}

#else

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game's own first scene, and what a build without it shows instead.
constexpr const char* kMenuScene = "Menu";
constexpr const char* kShowcaseScene = "test/Showcase";
// The window's class; the installed .desktop file's StartupWMClass names the same.
constexpr const char* kWindowClass = "stavroska";
// Shows and hides the frame overlay (frame rate and frame times).
constexpr SDL_Scancode kFrameOverlayKey = SDL_SCANCODE_F3;

// A longer frame (the window dragged, a stall) is cut to this, so that the game does not leap
// and physics does not run dozens of catch-up steps at once. Seconds.
constexpr float kMaxFrameSeconds = 0.1f;
// Where vsync is not available (a virtual display) frames are spaced at least this far apart
// rather than spinning a core. Seconds.
constexpr double kMinFrameSeconds = 1.0 / 240.0;

// The options that make no sense in a window, as a message; empty when all is well.
std::string windowedOptionProblem(const Options& options) {
    if (!options.scenario.empty()) return "--scenario runs without a window; add --headless";
    if (options.freshData) return "--fresh-data is for headless runs; add --headless";
    if (options.failOnError) return "--fail-on-error is for headless runs; add --headless";
    if (options.screenshotAt.has_value() != !options.screenshotPath.empty())
        return "--screenshot-at and --screenshot-path must be given together";
    return {};
}

std::string defaultScene(const engine::Engine& engine) {
    return fs::exists(engine.sceneDir() / (std::string(kMenuScene) + ".json")) ? kMenuScene
                                                                               : kShowcaseScene;
}

// Whether the desk computer's close-up view is open: its screen then takes the pointer.
bool computerCloseUp(const engine::Engine& engine) {
    for (const game::Computer* pc : engine.findObjectsOfType<game::Computer>())
        if (const engine::GameObject* view = pc->computerCamera.get();
            view && view->activeInHierarchy())
            return true;
    return false;
}

// The mouse turns the view while the walking player or the seated officer can look around;
// whenever the game freezes looking (a panel, the desk's supervision mode, the computer
// close-up, the ad bridge's reward dialog or sponsor card) it needs the pointer, so the cursor
// is free.
bool wantsMouseLook(const engine::Engine& engine) {
    if (game::FirstPersonController::mouseStuck) return false;
    if (const game::AdEmpty* bridge = game::AdEmpty::Instance.get();
        bridge && bridge->holdsPointer())
        return false;
    const game::MouseLook* look = engine.findObjectOfType<game::MouseLook>();
    if (look && look->isActiveAndEnabled()) return true;
    const game::DeskLook* desk = engine.findObjectOfType<game::DeskLook>();
    if (!desk || !desk->isActiveAndEnabled() || computerCloseUp(engine)) return false;
    const engine::Camera* view = desk->getComponent<engine::Camera>();
    const game::PlayerDeskController* controller = desk->deskController.get();
    return (!view || view->enabled()) && !(controller && controller->supervisionMode);
}

// What the help overlay lists: what the player can do in the scene as it is now, in the
// player's words, by the named buttons and axes the active components read.
std::vector<engine::HelpEntry> currentHelp(const engine::Engine& engine) {
    std::vector<engine::HelpEntry> help;
    // The game scene's options panel opens on "esc" wherever the player is.
    for (const game::SettingsMenu* options : engine.findObjectsOfType<game::SettingsMenu>())
        if (options->isMainOptions && options->isActiveAndEnabled())
            help.push_back({"esc", "options (pauses the game)"});
    const game::FirstPersonController* walker =
        engine.findObjectOfType<game::FirstPersonController>();
    if (walker && walker->isActiveAndEnabled()) {
        help.push_back({"Vertical", "walk forward / back"});
        help.push_back({"Horizontal", "step left / right"});
        help.push_back({"Jump", "jump"});
        help.push_back({"keye", "open, read, take, sit down at the desk"});
        help.push_back({"", "look around"});
        return help;
    }
    const game::PlayerDeskController* desk = engine.findObjectOfType<game::PlayerDeskController>();
    if (!desk || !desk->isActiveAndEnabled()) return help;
    if (computerCloseUp(engine)) {
        help.push_back({"quit", "leave the computer"});
        return help;
    }
    const game::DeskLook* look = engine.findObjectOfType<game::DeskLook>();
    help.push_back({"hand", "take / use"});
    help.push_back({"stamp", "stamp"});
    help.push_back({"drop3", "put the document down"});
    help.push_back({"quit", "put the stamp or key down"});
    if (engine.findObjectOfType<game::DragDropScript>())
        help.push_back({"drag", "hand the papers over"});
    help.push_back({"supervision",
                    desk->supervisionMode ? "look around again" : "free the pointer for the desk"});
    if (look && !desk->supervisionMode) help.push_back({"", "look around"});
    return help;
}

// Carries the game's screen requests to the window for as long as both exist.
class ScreenLink {
public:
    ScreenLink(engine::Screen& screen, engine::FrontEnd& frontEnd) : screen_(screen) {
        screen.setDisplay({[&frontEnd](bool on) { frontEnd.setFullscreen(on); },
                           [&frontEnd](int w, int h) { frontEnd.setResolution(w, h); },
                           [&frontEnd](int w, int h) { frontEnd.setWorldResolution(w, h); }});
        // The game reads the window's real size from its first frame on.
        report(frontEnd);
    }
    ~ScreenLink() { screen_.setDisplay({}); }
    ScreenLink(const ScreenLink&) = delete;
    ScreenLink& operator=(const ScreenLink&) = delete;

    // Tells the game what the window is now, after the user's resizing or F11.
    void report(const engine::FrontEnd& frontEnd) {
        int width = 0, height = 0;
        frontEnd.windowSize(width, height);
        screen_.report(frontEnd.fullscreen(), width, height);
    }

private:
    engine::Screen& screen_;
};

// The moment the first frame is on screen, on the clock a script starting the game can read
// too (`date +%s.%N`): the start is timed from outside, from the launch to this line.
void printFirstFrameClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf("first frame shown at %.6f\n", std::chrono::duration<double>(now).count());
    std::fflush(stdout);
}

// When a run given a length on the command line is over. --screenshot-at ends it too, once
// the picture is taken.
bool lengthReached(const Options& options, const engine::Engine& engine, int64_t frames) {
    if (options.frames && frames >= *options.frames) return true;
    return options.seconds && engine.realClock() >= *options.seconds;
}

}  // namespace

int runWindowed(const Options& options) {
    if (std::string problem = windowedOptionProblem(options); !problem.empty()) {
        complain(problem);
        return 2;
    }

    // The device back end outlives the engine: sources stop their voices as the engine ends.
    // Without a device it stays installed, silent, so the game runs on (the recording back end
    // would keep a record of every sound for the whole session); the log says so once.
    engine::SdlAudioBackend audio;

    engine::Engine engine(engineConfig(options));
    engine.setTimeScale(options.timeScale);
    engine.setAudioBackend(&audio);
    if (!audio.problem().empty()) engine.log().warning(audio.problem() + ", running silent");

    engine::Screen& screen = engine.service<engine::Screen>();
    std::unique_ptr<engine::FrontEnd> frontEnd;
    try {
        engine::FrontEndOptions windowOptions;
        windowOptions.width = screen.width();
        windowOptions.height = screen.height();
        windowOptions.windowClass = kWindowClass;
        windowOptions.frameOverlayKey = kFrameOverlayKey;
        windowOptions.fullscreen = options.fullscreen.value_or(false);
        windowOptions.shadows = options.shadows;
        frontEnd = std::make_unique<engine::FrontEnd>(windowOptions);
    } catch (const engine::NoDisplay& e) {
        complain(std::string("the game needs a display to open its window (") + e.what() +
                 "); run it on a desktop, or use --headless to run without one");
        return 1;
    } catch (const std::runtime_error& e) {
        complain(std::string("cannot open the game's window: ") + e.what() +
                 " (a display is needed; --headless runs without one)");
        return 1;
    }
    ScreenLink screenLink(screen, *frontEnd);
    app::InputSettingsLink inputSettings(
        engine, frontEnd->mapping(),
        [&frontEnd](engine::InputMapping mapping) { frontEnd->setMapping(std::move(mapping)); });
    const engine::Application& application = engine.service<engine::Application>();

    const std::string scene = options.scene.empty() ? defaultScene(engine) : options.scene;
    if (std::string error; !engine.loadScene(scene, &error)) {
        complain("cannot load scene " + scene + ": " + error);
        return 1;
    }

    engine::RenderList list;
    FrameStats stats;
    int64_t frames = 0;
    Clock::time_point last = Clock::now();
    while (!lengthReached(options, engine, frames) && !application.quitRequested() &&
           frontEnd->pollEvents(engine.input())) {
        Clock::time_point now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        if (elapsed < kMinFrameSeconds) {
            SDL_Delay(static_cast<Uint32>((kMinFrameSeconds - elapsed) * 1000) + 1);
            now = Clock::now();
        }
        const double intervalSeconds = std::chrono::duration<double>(now - last).count();
        const float frameSeconds = std::min(static_cast<float>(intervalSeconds), kMaxFrameSeconds);
        last = now;

        const Clock::time_point passStart = Clock::now();
        engine.step(frameSeconds);
        inputSettings.update(frontEnd->keyPressed());
        frontEnd->setRelativeMouse(wantsMouseLook(engine));
        frontEnd->setHelp(currentHelp(engine));
        // The engine retries a failed commit every frame; until one succeeds the player is
        // told, rather than learning at quit that progress was lost.
        frontEnd->setNotice(engine.store().dirty() && !engine.store().lastError().empty()
                                ? "Progress cannot be saved (retrying): " +
                                      engine.store().lastError()
                                : std::string());
        engine::buildRenderList(engine, list);
        frontEnd->render(list);
        if (options.firstFrameClock && frames == 0) printFirstFrameClock();
        screenLink.report(*frontEnd);
        // The pass's own work, step and drawing, without the wait for the next frame.
        const double workSeconds = std::chrono::duration<double>(Clock::now() - passStart).count();
        if (options.frameStats) stats.add(workSeconds, engine.sceneName());
        frontEnd->frameOverlay().addFrame(intervalSeconds, workSeconds);
        ++frames;

        if (options.screenshotAt && engine.realClock() >= *options.screenshotAt) {
            std::string error;
            if (!frontEnd->screenshot(options.screenshotPath, error)) {
                complain(error);
                return 1;
            }
            std::printf("stavroska: screenshot of %s after %.2f s written to %s\n", scene.c_str(),
                        engine.realClock(), options.screenshotPath.c_str());
            break;
        }
    }

    if (options.frameStats && !stats.report(options.frameStatsFile)) return 1;
    // As in a headless run, a store that could not be written is lost progress.
    if (!engine.store().commit()) {
        complain("the preferences could not be saved: " + engine.store().lastError());
        return 1;
    }
    return 0;
}

#endif

}  // namespace app
