// Small helpers shared by the tests: an engine on a throw-away data folder, scene loading from
// text, and vector comparisons.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"

namespace test {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A path under the system's temporary folder that no other test process uses: ctest runs
// tests in parallel processes, so fixed names would collide. Nothing is created.
std::filesystem::path uniqueTempPath(const std::string& name);

// An engine whose preferences live in a TempDir.
class TempEngine {
public:
    explicit TempEngine(uint32_t seed = 1);
    engine::Engine& engine() { return *engine_; }
    const std::filesystem::path& dataDir() const { return dir_.path(); }

private:
    TempDir dir_;
    std::unique_ptr<engine::Engine> engine_;
};

// Loads a scene from JSON text; on failure reports the loader's message.
::testing::AssertionResult loadScene(engine::Engine& engine, const std::string& json);

// Steps the engine `seconds` of real time in frames of `frame` seconds.
void run(engine::Engine& engine, float seconds, float frame = 1.0f / 60.0f);

void expectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-4f);

}  // namespace test
