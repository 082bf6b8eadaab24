/*
 * Turns the command line into an Options value and that value into the engine's configuration.
 * parseOptions splits each argument into a name and a value, tries the window pair, then findFlag,
 * then kValueOptions, and checks combinations once all arguments are read. Bad input travels as an
 * OptionError from the helpers and setters to the catch in parseOptions, which turns it into the
 * error string. engineConfig runs later, on a finished Options, and fills in the folders of an
 * installed game through installedDataDir.
 */
#include "options.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string_view>

namespace app {

namespace {

// Thrown inside parseOptions only, with a message that names the option.
struct OptionError {
    std::string message;
};

// Accepts text only when from_chars consumes all of it and the result lies in min..max, both ends
// included. "12x" stops at the x, so end falls short and it is refused; an empty text or a number
// too large for T sets ec. from_chars skips no leading blanks and takes no plus sign, so " 5" and
// "+5" are refused too. what completes the phrase "expected ..." in the message.
template <class T>
T parseNumber(std::string_view option, std::string_view text, T min, T max, const char* what) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    bool ok = ec == std::errc() && end == text.data() + text.size() && value >= min && value <= max;
    if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(value);
    if (!ok)
        throw OptionError{std::string(option) + ": expected " + what + ", got \"" +
                          std::string(text) + "\""};
    return value;
}

// The options that take a value, and what each does with it.
using Setter = void (*)(Options&, std::string_view option, std::string_view value);

// name holds the leading dashes, because it is compared with the argument as typed. set reports a
// bad value by throwing OptionError, so it may only be called inside the try block of
// parseOptions.
struct ValueOption {
    const char* name;
    Setter set;
};

// The lambdas capture nothing, which lets them convert to the plain function pointer Setter. Text
// values are copied into strings and paths, so Options keeps no view into argv. A new option that
// takes a value needs only an entry here to be parsed.
const ValueOption kValueOptions[] = {
    {"--scene", [](Options& o, std::string_view, std::string_view v) { o.scene = v; }},
    {"--scene-dir", [](Options& o, std::string_view, std::string_view v) { o.sceneDir = v; }},
    {"--frames",
     [](Options& o, std::string_view opt, std::string_view v) {
         o.frames = parseNumber<int64_t>(opt, v, 0, 100'000'000, "a whole number of frames");
     }},
    {"--seconds",
     [](Options& o, std::string_view opt, std::string_view v) {
         // from_chars also reads "inf" and "nan"; the upper limit stops the first, and the second
         // fails every comparison.
         o.seconds = parseNumber<double>(opt, v, 0, 1e6, "seconds (0 or more)");
     }},
    {"--frame-time",
     [](Options& o, std::string_view opt, std::string_view v) {
         // The lower limit keeps the frame time above zero, which matters because the headless run
         // divides --seconds by it to get its frame count.
         o.frameTime = static_cast<float>(
             parseNumber<double>(opt, v, 1e-4, 1, "seconds per frame, from 0.0001 to 1"));
     }},
    {"--time-scale",
     [](Options& o, std::string_view opt, std::string_view v) {
         o.timeScale =
             static_cast<float>(parseNumber<double>(opt, v, 0, 100, "a factor from 0 to 100"));
     }},
    {"--seed",
     [](Options& o, std::string_view opt, std::string_view v) {
         // The range is the whole of uint32_t, so 4294967296 is caught by from_chars as out of
         // range, and "-1" because an unsigned parse takes no minus sign.
         o.seed =
             parseNumber<uint32_t>(opt, v, 0, UINT32_MAX, "a whole number from 0 to 4294967295");
     }},
    {"--data-dir", [](Options& o, std::string_view, std::string_view v) { o.dataDir = v; }},
    {"--scenario", [](Options& o, std::string_view, std::string_view v) { o.scenario = v; }},
    {"--screenshot-at",
     [](Options& o, std::string_view opt, std::string_view v) {
         o.screenshotAt = parseNumber<double>(opt, v, 0, 1e6, "seconds (0 or more)");
     }},
    {"--autoplay",
     [](Options& o, std::string_view opt, std::string_view v) {
         // An unknown name gives an empty optional, which is reported with the list of valid
         // policies.
         o.autoplay = autoplay::policyFromName(v);
         if (!o.autoplay)
             throw OptionError{std::string(opt) + ": expected one of " + autoplay::policyNames() +
                               ", got \"" + std::string(v) + "\""};
     }},
    {"--games",
     [](Options& o, std::string_view opt, std::string_view v) {
         o.games = parseNumber<int>(opt, v, 1, 100'000, "a number of games from 1 to 100000");
     }},
    {"--screenshot-path",
     [](Options& o, std::string_view, std::string_view v) { o.screenshotPath = v; }},
    {"--ad-channel",
     [](Options& o, std::string_view opt, std::string_view v) {
         if (v != "MI" && v != "VIVO" && v != "OPPO")
             throw OptionError{std::string(opt) + ": expected MI, VIVO or OPPO, got \"" +
                               std::string(v) + "\""};
         o.adChannel = std::string(v);
     }},
    {"--shadows",
     [](Options& o, std::string_view opt, std::string_view v) {
         if (v != "on" && v != "off")
             throw OptionError{std::string(opt) + ": expected on or off, got \"" + std::string(v) +
                               "\""};
         // Stores false for "off" rather than leaving the optional empty, so a test for presence,
         // as in runHeadless, sees that the option was given either way.
         o.shadows = v == "on";
     }},
    {"--frame-stats-file",
     [](Options& o, std::string_view, std::string_view v) {
         // Naming a file switches the statistics on by itself, so --frame-stats need not be given
         // as well.
         o.frameStats = true;
         o.frameStatsFile = v;
     }},
};

// The options that take no value: the flag each one sets.
bool* findFlag(Options& o, std::string_view name) {
    if (name == "--help" || name == "-h") return &o.help;
    if (name == "--version") return &o.version;
    if (name == "--headless") return &o.headless;
    if (name == "--fresh-data") return &o.freshData;
    if (name == "--verbose") return &o.verbose;
    if (name == "--fail-on-error") return &o.failOnError;
    if (name == "--skip-medicine") return &o.skipMedicine;
    if (name == "--frame-stats") return &o.frameStats;
    if (name == "--first-frame-clock") return &o.firstFrameClock;
    return nullptr;
}

const ValueOption* findValueOption(std::string_view name) {
    for (const ValueOption& option : kValueOptions)
        if (name == option.name) return &option;
    return nullptr;
}

}  // namespace

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    Options options;
    std::set<std::string, std::less<>> seen;
    try {
        for (int i = 0; i < argc; ++i) {
            std::string_view arg = argv[i];
            if (!arg.starts_with("--") && arg != "-h")
                throw OptionError{"unexpected argument \"" + std::string(arg) + "\""};
            // "--name=value" and "--name value" both work.
            std::string_view name = arg, inlineValue;
            // Kept apart from the value so that "--headless=" is still seen as carrying one,
            // though inlineValue is empty.
            bool hasInlineValue = false;
            // Splits at the first equals sign only, so "--scene=a=b" gives the value "a=b".
            if (size_t eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
                hasInlineValue = true;
            }
            // Runs after the split, so "--seed=1 --seed 2" counts as a repeat.
            if (!seen.emplace(name).second)
                throw OptionError{std::string(name) + " is given twice"};

            if (name == "--fullscreen" || name == "--windowed") {
                if (hasInlineValue) throw OptionError{std::string(name) + " takes no value"};
                // Tests whether a value is present, not what it is: --windowed stores false, and a
                // later --fullscreen must still be refused.
                if (options.fullscreen)
                    throw OptionError{"--fullscreen and --windowed cannot be given together"};
                options.fullscreen = name == "--fullscreen";
                continue;
            }
            if (bool* flag = findFlag(options, name)) {
                if (hasInlineValue) throw OptionError{std::string(name) + " takes no value"};
                *flag = true;
                continue;
            }
            const ValueOption* option = findValueOption(name);
            if (!option) throw OptionError{"unknown option " + std::string(name)};
            std::string_view value = inlineValue;
            if (!hasInlineValue) {
                if (i + 1 >= argc) throw OptionError{std::string(name) + " needs a value"};
                // Advancing i keeps the loop from reading the value as an option. The next
                // argument is taken whatever it looks like, so "--scene --headless" names a scene
                // "--headless".
                value = argv[++i];
            }
            // Covers both "--scene=" and an empty separate argument.
            if (value.empty()) throw OptionError{std::string(name) + " needs a value"};
            option->set(options, name, value);
        }
        // The combination checks wait until the loop is done, so the order of the options makes no
        // difference.
        if (options.frames && options.seconds)
            throw OptionError{"--frames and --seconds cannot be given together"};
        if (!options.scenario.empty() && (options.frames || options.seconds))
            throw OptionError{"--scenario says itself how long it runs; drop --frames/--seconds"};
        // --seconds is let through here, since runAutoplay uses it as the longest game time.
        if (options.autoplay && (!options.scenario.empty() || options.frames))
            throw OptionError{"--autoplay plays whole games; it takes no --scenario or --frames"};
        if (!options.autoplay && (options.games != 1 || options.skipMedicine))
            throw OptionError{"--games and --skip-medicine go with --autoplay"};
    } catch (const OptionError& e) {
        // The first problem ends the parsing, and the half-filled options are dropped.
        error = e.message;
        return std::nullopt;
    }
    return options;
}

std::string helpText() {
    return R"(usage: stavroska [options]

Runs the game in a window, or with --headless without one.

  --headless              run without a window, at a fixed frame time
  --scene NAME            the scene to start (default "Menu"; a window shows test/Showcase
                          while there is none); scenes in subfolders are named like
                          test/ScenarioProbe
  --scene-dir PATH        where scene files are found (default: the installed game's, else
                          the repository's scenes/)
  --frames N              run N frames, then end
  --seconds S             run S seconds of unscaled game time, then end
  --frame-time S          headless: real seconds per frame (default 1/60)
  --time-scale X          the game's time scale at the start (default 1)
  --seed N                seed of the game's random numbers (default 1)
  --data-dir PATH         folder of the preferences store (default: the user's data folder)
  --fresh-data            headless: delete the store's files in --data-dir before starting
                          (other files in the folder stay)
  --scenario FILE         headless: run a scenario file (docs/scenarios.md); it loads its own
                          scene unless --scene is given
  --autoplay POLICY       headless: a player plays whole games from New Game to an ending:
                          careful, spy, neglect, spendthrift or random; prints a line per
                          day and the ending; exit code 0 when the policy's ending was reached
                          (--seconds S: the longest game, in game time)
  --games N               with --autoplay: N games in a row in this process (seeds N, N+1, ...)
  --skip-medicine         with --autoplay careful: buy no medicine
  --screenshot-at S       window: capture the screen after S seconds of unscaled game time,
                          then end
  --screenshot-path PATH  window: where that capture is written
  --fullscreen            window: open on the whole display, for this run only
  --windowed              window: open in a window (the default), for this run only
  --shadows on|off        window: draw the sun's shadows or not, for this run only (default:
                          on with graphics hardware, off with a software renderer)
  --first-frame-clock     window: print when the first frame is on screen, in seconds since
                          1970 (for timing the start)
  --verbose               show every log line on standard error (by default only warnings
                          and errors)
  --fail-on-error         headless: the run fails (exit code 1) when an error was logged
  --version               show the game's version
  --ad-channel NAME       the ad channel the desktop stand-in reports: MI, VIVO or OPPO
                          (default: none, which the game treats as VIVO)
  --help                  show this text

Exit codes: 0 success, 1 a failed run (a scene did not load, a scenario check failed),
2 a wrong option.
)";
}

// For /usr/bin/stavroska the parent is /usr/bin, its last part is "bin", and the result is
// /usr/share/stavroska, provided that holds a scenes folder.
std::optional<std::filesystem::path> installedDataDir(const std::filesystem::path& executable) {
    const std::filesystem::path bin = executable.parent_path();
    if (bin.filename() != "bin") return std::nullopt;
    std::filesystem::path data = bin.parent_path() / "share" / "stavroska";
    std::error_code ec;
    // With ec passed, a file system error counts as no such folder instead of throwing.
    if (!std::filesystem::is_directory(data / "scenes", ec)) return std::nullopt;
    return data;
}

std::string versionText() { return std::string("stavroska ") + STAVROSKA_VERSION + "\n"; }

engine::EngineConfig engineConfig(const Options& options) {
    engine::EngineConfig config;
    config.dataDir = options.dataDir;
    // The desktop ad stand-in answers the channel the player names (see game/ads).
    if (options.adChannel) config.launchSettings["ad-channel"] = *options.adChannel;
    config.sceneDir = options.sceneDir;
    // An installed game reads its own copies, wherever it was built; a build-tree binary
    // leaves the folders to the engine, which reads the repository's.
    std::error_code ec;
    // The link leads to the running binary itself, whatever the working directory. Where it cannot
    // be read, ec is set and the folders stay as they are.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        if (std::optional<std::filesystem::path> installed = installedDataDir(self)) {
            // A --scene-dir from the command line wins over the installed scenes; the asset folder
            // has no such option.
            if (config.sceneDir.empty()) config.sceneDir = *installed / "scenes";
            config.assetDir = *installed / "assets";
        }
    }
    config.seed = options.seed;
    config.echoLog = options.verbose;
    return config;
}

}  // namespace app
