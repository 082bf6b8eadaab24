// Cost of one physics step of a small room and of one ray cast through it.
#include <benchmark/benchmark.h>

#include "engine/physics.h"

namespace {

using namespace engine;

// A 20 x 20 m room: floor, four walls, a 0.2 m step, 20 loose crates and a walking character.
struct TestLevel {
    TestLevel() {
        block({-10, -1, -10}, {10, 0, 10});
        block({-10, 0, -10}, {10, 3, -9.8f});
        block({-10, 0, 9.8f}, {10, 3, 10});
        block({-10, 0, -10}, {-9.8f, 3, 10});
        block({9.8f, 0, -10}, {10, 3, 10});
        block({-3, 0, 4}, {3, 0.2f, 8});
        for (int i = 0; i < 20; ++i) {
            BodyDesc crate;
            crate.shape = BoxShape{{0.25f, 0.25f, 0.25f}};
            crate.pose.position = {-4.5f + (i % 5) * 1.5f, 0.25f + (i / 5) * 0.6f, -3};
            crate.motion = MotionType::Dynamic;
            world.createBody(crate);
        }
        CharacterDesc desc;
        desc.position = {0, 0.91f, 0};
        player = world.createCharacter(desc);
    }
    void block(Vec3 low, Vec3 high) {
        BodyDesc desc;
        desc.shape = BoxShape{(high - low) * 0.5f};
        desc.pose.position = (low + high) * 0.5f;
        world.createBody(desc);
    }
    PhysicsWorld world;
    CharacterHandle player;
};

void BM_PhysicsStep(benchmark::State& state) {
    TestLevel level;
    CharacterController& player = *level.world.character(level.player);
    int tick = 0;
    for (auto _ : state) {
        // Walk back and forth across the step so the character keeps sweeping and climbing.
        float dir = (tick++ / 100) % 2 == 0 ? 1.0f : -1.0f;
        player.move({0, -0.2f, 0.08f * dir});
        level.world.step(0.02f);
    }
}
BENCHMARK(BM_PhysicsStep);

void BM_Raycast(benchmark::State& state) {
    TestLevel level;
    for (int i = 0; i < 100; ++i) level.world.step(0.02f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            level.world.raycast({0, 1.6f, -9}, {0.1f, -0.05f, 1}, 25, kAllLayers));
    }
}
BENCHMARK(BM_Raycast);

}  // namespace
