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

// A headless run of a scene that logs one error as it loads (a MeshRenderer's texture that is
// no asset name).
BinaryRun runErrorScene(const test::TempDir& dir, const std::string& options) {
    const std::string scenes = (dir.path() / "scenes").string();
    std::filesystem::create_directories(scenes);
    std::ofstream(scenes + "/Bad.json")
        << R"({"scene": "Bad", "objects": [{"name": "Crate", "components": [
               {"type": "MeshRenderer", "texture": "../../etc/passwd"}]}]})";
    const std::string out = (dir.path() / "out.txt").string(),
                      err = (dir.path() / "err.txt").string();
    const std::string command = std::string(STAVROSKA_BINARY) +
                                " --headless --scene Bad --frames 2 --scene-dir '" + scenes +
                                "' --data-dir '" + (dir.path() / "data").string() + "' " + options +
                                " >'" + out + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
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
#endif

}  // namespace
