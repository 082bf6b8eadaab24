// How fast an autoplayed game runs: game seconds played per wall-clock second, for the random
// player from the menu's New Game on (the counter "game_s_per_s").
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "autoplay/autoplayer.h"
#include "engine/engine.h"

namespace {

void BM_AutoplayedGame(benchmark::State& state) {
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto data = std::filesystem::temp_directory_path() /
                          ("stavroska-autoplay-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data);
        engine::EngineConfig config;
        config.dataDir = data;
        config.seed = 7;
        engine::Engine engine(config);
        std::string error;
        if (!engine.loadScene("Menu", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        autoplay::GameSettings settings;
        settings.policy = autoplay::PolicyKind::Random;
        settings.seed = 7;
        settings.frameTime = 0.05f;
        settings.maxGameSeconds = 120;
        std::ostringstream out;
        autoplay::Autoplayer player(engine, settings, out);
        state.ResumeTiming();
        gameSeconds += player.play().gameSeconds;
        state.PauseTiming();
        std::filesystem::remove_all(data);
        state.ResumeTiming();
    }
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayedGame)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
