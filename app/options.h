// The command line of `stavroska` and the two ways it runs: headless (a fixed frame time, no
// window, optionally driven by a scenario) and in a window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "autoplay/policy.h"
#include "engine/engine.h"

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool verbose = false;            // every log line on stderr, not only warnings and errors
    bool failOnError = false;        // headless: a run that logged an error fails (exit code 1)
    std::string scene;               // empty: the default scene ("Menu" when it exists)
    std::filesystem::path sceneDir;  // empty: the installed game's scenes, else the repository's
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    float frameTime = 1.0f / 60.0f;  // real seconds per frame
    float timeScale = 1;
    uint32_t seed = 1;
    std::filesystem::path dataDir;  // empty: the default store folder
    bool freshData = false;         // delete the store's files in dataDir before starting
    std::filesystem::path scenario;
    std::optional<double> screenshotAt;  // seconds of play after which to capture the screen
    std::filesystem::path screenshotPath;
    std::optional<std::string> adChannel;  // "MI", "VIVO" or "OPPO"; none: the channel is unknown
    // --fullscreen / --windowed: how the window opens for this run; nothing is stored.
    std::optional<bool> fullscreen;
    // --shadows on|off: the sun's shadows for this run; none: on with graphics hardware, off
    // with a software renderer. Nothing is stored.
    std::optional<bool> shadows;
    // --autoplay POLICY: headless, a player plays whole games by itself (autoplay/).
    std::optional<autoplay::PolicyKind> autoplay;
    int games = 1;              // --games N: autoplayed games in a row, seeds seed, seed+1, ...
    bool skipMedicine = false;  // --skip-medicine: the careful player buys no medicine
    // --frame-stats: frame times summed up at exit; --frame-stats-file also writes them there.
    bool frameStats = false;
    std::filesystem::path frameStatsFile;
    // --first-frame-clock: the wall-clock time the first frame was shown, printed for timing
    // the start from outside (tools/cold_start.sh).
    bool firstFrameClock = false;
};

// Reads the arguments after the program name. Returns nothing and sets `error` to a message
// naming the offending option when an option is unknown, lacks its value or has a bad one.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);

// The text of --help.
std::string helpText();

// The engine set-up both modes share: data folder, scene and asset folders, seed, the log.
engine::EngineConfig engineConfig(const Options& options);

// The folder of an installed game's scenes/ and assets/: share/stavroska next to the bin/ that
// holds `executable`, when it is there; nothing for a binary run from its build tree.
std::optional<std::filesystem::path> installedDataDir(const std::filesystem::path& executable);

// The text of --version.
std::string versionText();

// Both return the process's exit code: 0 on success, 1 when the run failed (a scene did not
// load, a scenario check failed), 2 for options the mode cannot use.
int runHeadless(const Options& options);
int runWindowed(const Options& options);
// Headless with --autoplay: 0 when every game reached its policy's ending.
int runAutoplay(const Options& options);

}  // namespace app
