// The engine's frame step with about 1,000 objects whose components do typical small work, and
// the time to load a scene file of that size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/engine.h"

namespace {

using namespace engine;

// A component of the usual kind: reads a few fields and a neighbour, writes its transform, and
// now and then schedules a timed step.
class BenchMover : public Behaviour {
public:
    float speed = 1;
    Vec3 direction = Vec3::forward();
    ObjectRef neighbour;
    int turnEvery = 60;  // frames between timed turns

    static void describe(TypeBuilder<BenchMover>& t) {
        t.field("speed", &BenchMover::speed);
        t.field("direction", &BenchMover::direction);
        t.field("neighbour", &BenchMover::neighbour);
        t.field("turnEvery", &BenchMover::turnEvery);
        t.method("Turn", &BenchMover::Turn);
    }

    void Turn() { direction = Vec3{} - direction; }

protected:
    void Update() override {
        Vec3 step = direction * (speed * time().deltaTime);
        if (GameObject* n = neighbour.get())
            step = step + (n->transform().localPosition() - transform().localPosition()) * 0.001f;
        transform().setLocalPosition(transform().localPosition() + step);
        if (++frames_ % turnEvery == 0) invoke("Turn", 0.1f);
    }

private:
    int frames_ = 0;
};
ENGINE_COMPONENT(BenchMover);

// A component that runs a routine waiting in scaled time.
class BenchBlinker : public Behaviour {
public:
    float period = 0.25f;
    int blinks = 0;
    static void describe(TypeBuilder<BenchBlinker>& t) { t.field("period", &BenchBlinker::period); }

protected:
    void Start() override { startRoutine(blink()); }

private:
    Routine blink() {
        for (;;) {
            co_await waitSeconds(period);
            ++blinks;
        }
    }
};
ENGINE_COMPONENT(BenchBlinker);

// 100 roots with 9 children each; every object moves, every tenth also blinks.
std::string sceneText(int roots = 100, int childrenPerRoot = 9) {
    std::string text = R"({"scene": "Bench", "objects": [)";
    for (int r = 0; r < roots; ++r) {
        std::string root = "Root" + std::to_string(r);
        std::string neighbour = "/Root" + std::to_string((r + 1) % roots);
        text += (r ? "," : "") + std::string(R"({"name": ")") + root + R"(", "position": [)" +
                std::to_string(r) +
                R"(, 0, 0], "components": [{"type": "BenchMover", "speed": 2, "neighbour": ")" +
                neighbour + R"("}, {"type": "BenchBlinker", "period": 0.3}], "children": [)";
        for (int c = 0; c < childrenPerRoot; ++c) {
            text +=
                (c ? "," : "") + std::string(R"({"name": "Child)") + std::to_string(c) +
                R"(", "position": [0, )" + std::to_string(c) +
                R"(, 0], "components": [{"type": "BenchMover", "direction": [1, 0, 0], "turnEvery": )" +
                std::to_string(30 + c) + R"(, "neighbour": "/)" + root + R"("}]})";
        }
        text += "]}";
    }
    return text + "]}";
}

// An engine whose store lives in a folder of its own, removed afterwards.
class BenchEngine {
public:
    BenchEngine() {
        char pattern[] = "/tmp/stavroska-bench-XXXXXX";
        if (const char* made = mkdtemp(pattern)) folder_ = made;
        EngineConfig config;
        config.dataDir = folder_;
        engine_ = std::make_unique<Engine>(config);
    }
    ~BenchEngine() {
        engine_.reset();
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    Engine& operator*() { return *engine_; }
    Engine* operator->() { return engine_.get(); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<Engine> engine_;
};

void BM_FrameStep(benchmark::State& state) {
    BenchEngine engine;
    std::string error;
    if (!engine->loadSceneFromText(sceneText(), "bench.json", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine->step(1.0f / 60.0f);  // the first frame starts every component
    for (auto _ : state) engine->step(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(engine->objectCount());
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad(benchmark::State& state) {
    BenchEngine engine;
    const std::string text = sceneText();
    std::string error;
    // Each load also replaces the copy the previous one built, as a scene change does.
    for (auto _ : state) {
        if (!engine->loadSceneFromText(text, "bench.json", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["objects"] = static_cast<double>(engine->objectCount());
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

// Unloading a scene of N root objects (replacing it by an empty scene). The time per root
// should stay flat as N grows: the objects are released in one batch.
void BM_SceneUnload(benchmark::State& state) {
    const auto roots = static_cast<int>(state.range(0));
    std::string text = R"({"objects": [)";
    for (int i = 0; i < roots; ++i)
        text += std::string(i ? "," : "") + R"({"name": "R)" + std::to_string(i) + "\"}";
    text += "]}";
    BenchEngine engine;
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        if (!engine->loadSceneFromText(text, "roots.json", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();
        engine->loadSceneFromText(R"({"objects": []})", "empty.json", &error);
    }
    state.counters["per_root"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * roots,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneUnload)->Arg(5000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
