// A store folder of its own for one benchmark run, as on a fresh installation: made empty under
// /tmp when constructed, removed with everything in it when destroyed. Declare it before the
// Engine that uses it, so the engine is gone (its store committed) before the folder goes.
// And the engine the Main scene's benchmarks share: the repository's Main on such a folder.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/engine.h"

namespace engine {

class BenchFolder {
public:
    BenchFolder() {
        char pattern[] = "/tmp/stavroska-bench-XXXXXX";
        if (const char* made = mkdtemp(pattern)) path_ = made;
    }
    ~BenchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// An engine on `folder`'s store with the Main scene loaded; nullptr, and the benchmark skipped
// with the reason, when the scene does not load.
inline std::unique_ptr<Engine> mainSceneEngine(benchmark::State& state, const BenchFolder& folder) {
    EngineConfig config;
    config.dataDir = folder.path();
    auto engine = std::make_unique<Engine>(config);
    std::string error;
    if (engine->loadScene("Main", &error)) return engine;
    state.SkipWithError(error.c_str());
    return nullptr;
}

}  // namespace engine
