// How fast an autoplayed game runs: game seconds played per wall-clock second (the counter
// "game_s_per_s"), from the menu's New Game on: two minutes of the random player, and the
// careful player's whole game of six days to the normal ending.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "autoplay/autoplayer.h"
#include "engine/engine.h"

namespace {

void autoplayedGame(benchmark::State& state, autoplay::PolicyKind policy, double maxSeconds) {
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
        settings.policy = policy;
        settings.seed = 7;
        settings.frameTime = 0.05f;
        settings.maxGameSeconds = maxSeconds;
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
void BM_AutoplayedGame(benchmark::State& state) {
    autoplayedGame(state, autoplay::PolicyKind::Random, 120);
}
BENCHMARK(BM_AutoplayedGame)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_AutoplayedCarefulGame(benchmark::State& state) {
    autoplayedGame(state, autoplay::PolicyKind::Careful, autoplay::GameSettings{}.maxGameSeconds);
}
BENCHMARK(BM_AutoplayedCarefulGame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
