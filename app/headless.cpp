// The headless runner: the game without a window, at a fixed frame time, for a number of frames
// or driven by a scenario. Sound is recorded instead of played.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>

#include "autoplay/autoplayer.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/scenario.h"
#include "frame_stats.h"
#include "options.h"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultScene = "Menu";

void complain(const std::string& message) {
    std::fprintf(stderr, "stavroska: %s\n", message.c_str());
}

// Deletes the preferences store's own files in `folder`: the file, its backup and the staging
// copies a crash can leave behind. Files set aside as corrupt are kept, as the store promises;
// nothing else in the folder is touched.
bool deleteStoreFiles(const fs::path& folder, std::string& error) {
    static const char* const kStoreFiles[] = {"preferences.txt", "preferences.txt.bak",
                                              "preferences.txt.tmp", "preferences.txt.bak.tmp"};
    for (const char* name : kStoreFiles) {
        std::error_code ec;
        // Removes a link itself, never what it points to; a folder left at one of these names
        // goes with what it holds, since a fresh store is asked for.
        fs::remove_all(folder / name, ec);
        if (ec) {
            error = "cannot delete " + (folder / name).string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

int64_t framesToRun(const Options& options) {
    if (options.frames) return *options.frames;
    // Enough frames to cover the seconds; a hair over a whole count does not add a frame.
    return static_cast<int64_t>(std::ceil(*options.seconds / options.frameTime - 1e-6));
}

}  // namespace

int runAutoplay(const Options& options) {
    if (options.dataDir.empty()) {
        complain("--autoplay needs --data-dir: every game starts from an empty store there");
        return 2;
    }
    autoplay::GameSettings settings;
    settings.policy = *options.autoplay;
    settings.seed = options.seed;
    settings.frameTime = options.frameTime;
    settings.skipMedicine = options.skipMedicine;
    if (options.seconds)
        settings.maxGameSeconds = *options.seconds;
    else if (settings.policy == autoplay::PolicyKind::Random)
        settings.maxGameSeconds = autoplay::kRandomGameSeconds;
    std::string error;
    auto makeEngine = [&](uint32_t seed) -> std::unique_ptr<engine::Engine> {
        if (!deleteStoreFiles(options.dataDir, error)) return nullptr;
        Options game = options;
        game.seed = seed;
        auto made = std::make_unique<engine::Engine>(engineConfig(game));
        made->setTimeScale(options.timeScale);
        return made;
    };
    const int code = autoplay::playGames(settings, options.games, makeEngine, std::cout);
    if (!error.empty()) complain(error);
    return code;
}

int runHeadless(const Options& options) {
    if (options.screenshotAt || !options.screenshotPath.empty()) {
        complain(
            "--screenshot-at and --screenshot-path need the window; they cannot be used with "
            "--headless");
        return 2;
    }
    if (options.fullscreen) {
        complain(
            "--fullscreen and --windowed need the window; they cannot be used with --headless");
        return 2;
    }
    if (options.shadows) {
        complain("--shadows needs the window; it cannot be used with --headless");
        return 2;
    }
    if (options.firstFrameClock) {
        complain("--first-frame-clock needs the window; it cannot be used with --headless");
        return 2;
    }
    if (options.freshData && options.dataDir.empty()) {
        complain("--fresh-data needs --data-dir; it never deletes the user's own store");
        return 2;
    }
    if (options.autoplay) return runAutoplay(options);
    if (options.frameStats && !options.scenario.empty()) {
        complain("--frame-stats times plain runs; it cannot be used with --scenario");
        return 2;
    }
    if (options.scenario.empty() && !options.frames && !options.seconds) {
        complain("--headless needs --frames N, --seconds S or --scenario FILE");
        return 2;
    }

    // The whole scenario is read before anything runs, so a malformed file changes nothing.
    std::optional<engine::Scenario> scenario;
    if (!options.scenario.empty()) {
        std::string error;
        scenario = engine::Scenario::load(options.scenario, error);
        if (!scenario) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }

    if (options.freshData) {
        std::string error;
        if (!deleteStoreFiles(options.dataDir, error)) {
            complain(error);
            return 1;
        }
    }

    // A scenario's runner owns the engine, so that `restart` can build it again on the same
    // data folder; a plain run owns it here.
    auto makeEngine = [&options] {
        auto made = std::make_unique<engine::Engine>(engineConfig(options));
        made->setTimeScale(options.timeScale);
        return made;
    };
    std::unique_ptr<engine::ScenarioRunner> runner;
    std::unique_ptr<engine::Engine> plainEngine;
    if (scenario)
        runner = std::make_unique<engine::ScenarioRunner>(
            makeEngine, engine::ScenarioSettings{options.frameTime, &std::cout});
    else
        plainEngine = makeEngine();
    auto current = [&]() -> engine::Engine& { return runner ? runner->engine() : *plainEngine; };

    std::string scene = options.scene;
    if (scene.empty() && !scenario) {
        if (!fs::exists(current().sceneDir() / (std::string(kDefaultScene) + ".json"))) {
            complain("--scene is needed: there is no " + std::string(kDefaultScene) + " scene in " +
                     current().sceneDir().string());
            return 2;
        }
        scene = kDefaultScene;
    }
    if (!scene.empty()) {
        std::string error;
        if (!current().loadScene(scene, &error)) {
            complain("cannot load scene " + scene + ": " + error);
            return 1;
        }
    }

    if (scenario) {
        engine::ScenarioOutcome outcome = runner->run(*scenario);
        if (!outcome.passed) {
            std::fprintf(stderr, "%s\n", outcome.failure.c_str());
            return 1;
        }
        std::printf("%s: passed (%zu commands, %llu frames)\n", scenario->fileName().c_str(),
                    scenario->size(), static_cast<unsigned long long>(outcome.framesRun));
    } else {
        const int64_t frames = framesToRun(options);
        // The game's Exit ends the run early, as it ends the program in a window.
        const engine::Application& application = plainEngine->service<engine::Application>();
        int64_t ran = 0;
        FrameStats stats;
        while (ran < frames && !application.quitRequested()) {
            const auto start = std::chrono::steady_clock::now();
            plainEngine->step(options.frameTime);
            if (options.frameStats)
                stats.add(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                    plainEngine->sceneName());
            ++ran;
        }
        std::printf("stavroska: ran %s for %lld frames of %g s%s\n", scene.c_str(),
                    static_cast<long long>(ran), options.frameTime,
                    application.quitRequested() ? " (the game quit)" : "");
        if (options.frameStats && !stats.report(options.frameStatsFile)) return 1;
    }

    // The engine commits the store every frame but does not report failures; a store that
    // could not be written is lost progress, so the run fails.
    if (!current().store().commit()) {
        complain("the preferences could not be saved: " + current().store().lastError());
        return 1;
    }
    if (options.failOnError && engine::Log::errorsLogged() > 0) {
        complain(std::to_string(engine::Log::errorsLogged()) +
                 " error(s) logged (see above); failing as --fail-on-error asks");
        return 1;
    }
    return 0;
}

}  // namespace app
