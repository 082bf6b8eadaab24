// What a frame costs per component, measured against the floor any design has to pay: a plain
// loop of virtual calls doing the same work. Both run in the same benchmark iteration, so the
// reported ratio holds even while the machine's speed drifts. Also the frame of the game's own
// Main scene, as a player meets it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "engine/engine.h"
#include "engine/frame_times.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// The component side: moves its object a little every frame.
class DispatchMover : public Behaviour {
public:
    float speed = 1;
    Vec3 direction = Vec3::forward();
    static void describe(TypeBuilder<DispatchMover>& t) { t.field("speed", &DispatchMover::speed); }

protected:
    void Update() override {
        transform().setLocalPosition(transform().localPosition() +
                                     direction * (speed * time().deltaTime));
    }
};
ENGINE_COMPONENT(DispatchMover);

// The component side with nothing to do: the cost of dispatch alone.
class DispatchIdle : public Behaviour {
public:
    static void describe(TypeBuilder<DispatchIdle>&) {}

protected:
    void Update() override {}
};
ENGINE_COMPONENT(DispatchIdle);

// The plain side: the same work behind one virtual call per object, nothing else.
struct PlainObject {
    virtual ~PlainObject() = default;
    virtual void update(float dt) = 0;
};
struct PlainMover final : PlainObject {
    Vec3 position, direction = Vec3::forward();
    float speed = 1;
    void update(float dt) override { position = position + direction * (speed * dt); }
};
struct PlainIdle final : PlainObject {
    void update(float) override {}
};

// One object per component, all at the scene root; `Plain` is the matching plain object.
// Each side is timed per frame and summed up by its median: on a shared machine the odd frame
// in which the process is descheduled would otherwise weigh on whichever side it fell.
template <class Component, class Plain>
void dispatchRatio(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const BenchFolder folder;
    std::vector<double> engineSeconds, plainSeconds;
    {
        EngineConfig config;
        config.dataDir = folder.path();
        // The plain objects first, in a row: where they land must not depend on how the
        // engine allocates its own.
        std::vector<std::unique_ptr<PlainObject>> plain;
        for (int i = 0; i < count; ++i) plain.push_back(std::make_unique<Plain>());
        Engine engine(config);
        for (int i = 0; i < count; ++i)
            engine.createObject("O" + std::to_string(i))->addComponent<Component>();
        engine.step(1.0f / 60.0f);  // starts every component
        const float dt = 1.0f / 60.0f;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            engine.step(dt);
            const auto t1 = Clock::now();
            for (auto& p : plain) p->update(dt);
            benchmark::ClobberMemory();
            const auto t2 = Clock::now();
            engineSeconds.push_back(std::chrono::duration<double>(t1 - t0).count());
            plainSeconds.push_back(std::chrono::duration<double>(t2 - t1).count());
        }
    }
    const double engineFrame = frameTimeFigures(engineSeconds).median;
    const double plainFrame = frameTimeFigures(plainSeconds).median;
    state.counters["engine_ns"] = engineFrame * 1e9 / count;
    state.counters["plain_ns"] = plainFrame * 1e9 / count;
    state.counters["ratio"] = plainFrame > 0 ? engineFrame / plainFrame : 0;
}

void BM_DispatchRatio(benchmark::State& state) { dispatchRatio<DispatchMover, PlainMover>(state); }
BENCHMARK(BM_DispatchRatio)->Arg(1000)->Arg(10000);

void BM_DispatchRatioEmpty(benchmark::State& state) {
    dispatchRatio<DispatchIdle, PlainIdle>(state);
}
BENCHMARK(BM_DispatchRatioEmpty)->Arg(1000)->Arg(10000);

// The Main scene from the repository, stepped at 60 frames a second after a second of warm-up
// (the game start's timed steps have run by then).
void BM_MainSceneFrame(benchmark::State& state) {
    const BenchFolder folder;
    const std::unique_ptr<Engine> engine = mainSceneEngine(state, folder);
    if (!engine) return;
    for (int i = 0; i < 60; ++i) engine->step(1.0f / 60.0f);
    for (auto _ : state) engine->step(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(engine->objectCount());
}
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
