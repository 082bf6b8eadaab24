// The log as a player and a script see it: levels kept, warnings and errors on standard error,
// nothing on standard output, everything with --verbose, and --fail-on-error failing a headless
// run that logged an error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "test_support.h"

namespace {

TEST(Log, KeepsEachLinesLevelAndCountsErrorsOfTheProcess) {
    engine::Log log;
    const uint64_t errorsBefore = engine::Log::errorsLogged();
    log.info("NEXT IMMIGRANT");
    log.warning("a texture is missing");
    log.error("the store is corrupt");
    log.setEnabled(false);
    log.error("dropped, still counted");
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.levels(), (std::vector<engine::Log::Level>{engine::Log::Level::Info,
                                                             engine::Log::Level::Warning,
                                                             engine::Log::Level::Error}));
    EXPECT_EQ(engine::Log::errorsLogged() - errorsBefore, 2u);
    log.clear();
    EXPECT_TRUE(log.levels().empty());
}

#ifdef STAVROSKA_BINARY
struct BinaryRun {
    int exitCode;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A headless run on the scene folder dir/scenes and a data folder of its own.
BinaryRun runHeadless(const test::TempDir& dir, const std::string& arguments) {
    const std::string out = (dir.path() / "out.txt").string(),
                      err = (dir.path() / "err.txt").string();
    const std::string command = std::string(STAVROSKA_BINARY) + " --headless --scene-dir '" +
                                (dir.path() / "scenes").string() + "' --data-dir '" +
                                (dir.path() / "data").string() + "' " + arguments + " >'" + out +
                                "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

void writeScene(const test::TempDir& dir, const std::string& name, const std::string& json) {
    std::filesystem::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "scenes" / (name + ".json")) << json;
}

// A MeshRenderer's texture that is no asset name: one error as the scene loads.
constexpr const char* kBadTexture =
    R"({"name": "Crate", "components": [{"type": "MeshRenderer", "texture": "../../etc/passwd"}]})";

// A headless run of a scene that logs one error as it loads.
BinaryRun runErrorScene(const test::TempDir& dir, const std::string& options) {
    writeScene(dir, "Bad", std::string(R"({"scene": "Bad", "objects": [)") + kBadTexture + "]}");
    return runHeadless(dir, "--scene Bad --frames 2 " + options);
}

TEST(LogOutput, ErrorsGoToStandardErrorAndFailTheRunOnlyWhenAsked) {
    const struct {
        const char* options;
        int exitCode;
    } cases[] = {{"", 0}, {"--verbose", 0}, {"--fail-on-error", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        test::TempDir dir;
        const BinaryRun run = runErrorScene(dir, c.options);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find("error: /Crate: MeshRenderer: texture"), std::string::npos)
            << run.err;
        EXPECT_EQ(run.out.find("error:"), std::string::npos) << "log lines on stdout: " << run.out;
    }
}
// --verbose shows every line, each with its level; without it the information lines stay in
// the log. Standard output gets none of them either way.
TEST(LogOutput, VerboseShowsEveryLevelOnStandardError) {
    const struct {
        const char* options;
        bool infoShown;
    } cases[] = {{"", false}, {"--verbose", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        test::TempDir dir;
        // An error as it loads (the texture), a warning (an animated child that is not there)
        // and an information line (the options panel asked for a size it does not offer).
        writeScene(dir, "Levels",
                   std::string(R"({"scene": "Levels", "objects": [)") + kBadTexture + R"(,
            {"name": "Dancer", "components": [{"type": "Animator", "machine": {"default": "A",
              "states": [{"name": "A", "length": 1, "tracks": [{"path": "Ghost",
                "property": "localPosition", "keys": [[0, [0, 0, 0]]]}]}]}}]},
            {"name": "Options", "components": [{"type": "SettingsMenu"}]}]})");
        const std::string scenario = (dir.path() / "levels.scenario").string();
        std::ofstream(scenario) << "scene Levels\ncall /Options SettingsMenu.SetResolution 3\n"
                                   "frames 1\n";
        const BinaryRun run = runHeadless(dir, "--scenario '" + scenario + "' " + c.options);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::string lines[] = {"error: /Crate: MeshRenderer: texture",
                                     "warning: /Dancer: Animator: state \"A\" animates \"Ghost\"",
                                     "info: SettingsMenu: no resolution 3"};
        for (const std::string& line : lines) {
            const bool shown = line.starts_with("info") ? c.infoShown : true;
            EXPECT_EQ(run.err.find(line) != std::string::npos, shown) << line << "\n" << run.err;
            const std::string text = line.substr(line.find(' ') + 1);
            EXPECT_EQ(run.out.find(text), std::string::npos) << "on stdout: " << run.out;
        }
    }
}
#endif

}  // namespace
