// Cost of one physics step of the walking test level (components kept in step with their
// bodies, the player walking) and of one world ray through it.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/physics_scene.h"

namespace {

using namespace engine;

struct WalkLevel {
    WalkLevel() {
        engine.log().setEnabled(false);
        std::string error;
        if (!engine.loadScene("test/WalkLevel", &error)) throw std::runtime_error(error);
        engine.input().setAxis("Horizontal", 0.5f);
        for (int i = 0; i < 50; ++i) engine.step(0.02f);  // settle
    }
    Engine engine{EngineConfig{
        std::filesystem::temp_directory_path() / "stavroska-bench", {}, {}, 1, false, {}}};
};

void BM_WalkLevelPhysicsStep(benchmark::State& state) {
    WalkLevel level;
    int tick = 0;
    for (auto _ : state) {
        // Walk to and fro so the player keeps sweeping, stepping and making footsteps.
        level.engine.input().setAxis("Vertical", (tick++ / 100) % 2 == 0 ? 1.0f : -1.0f);
        level.engine.step(0.02f);  // exactly one fixed step per frame
    }
}
BENCHMARK(BM_WalkLevelPhysicsStep);

void BM_WalkLevelWorldRay(benchmark::State& state) {
    WalkLevel level;
    PhysicsScene& physics = level.engine.service<PhysicsScene>();
    const Transform& head = level.engine.findPath("/Player/Head")->transform();
    for (auto _ : state) benchmark::DoNotOptimize(physics.raycastFrom(head, 2.5f, kAllLayers));
}
BENCHMARK(BM_WalkLevelWorldRay);

}  // namespace
