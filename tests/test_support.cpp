/*
 * Gives each test its own temporary folder and an engine that keeps its data there, and steps that
 * engine by whole frames.
 */
#include "test_support.h"

#include <unistd.h>

#include <atomic>
#include <cmath>

namespace test {

// The process id separates parallel processes, the atomic counter the calls within one.
std::filesystem::path uniqueTempPath(const std::string& name) {
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("stavroska-" + name + "-" + std::to_string(::getpid()) + "-" +
            std::to_string(counter++));
}

TempDir::TempDir() {
    path_ = uniqueTempPath("test");
    // Process ids come round again, so a folder left by an earlier run may have this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error code form does not throw on a file system error, which a destructor must not do.
    std::filesystem::remove_all(path_, ignored);
}

TempEngine::TempEngine(uint32_t seed) {
    engine::EngineConfig config;
    config.dataDir = dir_.path();
    config.seed = seed;
    engine_ = std::make_unique<engine::Engine>(config);
}

::testing::AssertionResult loadScene(engine::Engine& engine, const std::string& json) {
    std::string error;
    if (engine.loadSceneFromText(json, "test.json", &error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << error;
}

void run(engine::Engine& engine, float seconds, float frame) {
    // Rounded, because a quotient such as 59.9999 would otherwise be cut to 59 frames.
    int frames = static_cast<int>(std::lround(seconds / frame));
    for (int i = 0; i < frames; ++i) engine.step(frame);
}

void expectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace test
