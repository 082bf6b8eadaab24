// Frame rate of the front end at the game's 800 x 500 target: a few hundred shapes plus a
// screen of text that changes every frame. Needs a display (run under xvfb-run in CI).
#if STAVROSKA_HAS_FRONTEND
#include <benchmark/benchmark.h>

#include <string>

#include "bench_window.h"
#include "engine/frontend/demo.h"
#include "engine/frontend/front_end.h"
#include "engine/png.h"

namespace engine {
namespace {

// A full screen of text, every line different each frame, like counters and timers.
void addChangingText(RenderList& list, int frame) {
    for (int line = 0; line < 20; ++line) {
        UiText t;
        t.box = {10, 10.0f + line * 24.0f, 780, 24};
        t.fontSize = 18;
        t.color = rgba8(255, 255, 255);
        list.addText(t, "你有 " + std::to_string(frame * 37 + line * 1001) + " 元钱 · Деньги " +
                            std::to_string(frame + line) + " · Para <color=yellow>" +
                            std::to_string(frame % 97 * line) + "</color>");
    }
}

void BM_RenderFrame(benchmark::State& state) {
    FrontEnd* fe = benchWindow(state);
    if (!fe) return;
    RenderList list;
    int frame = 0;
    for (auto _ : state) {
        buildDemoScene(list, static_cast<float>(frame) / 60.0f, static_cast<int>(state.range(0)));
        addChangingText(list, frame);
        fe->render(list);
        ++frame;
    }
    // Reading one pixel back waits for the GPU, so the time covers the work really done.
    benchmark::DoNotOptimize(fe->captureTarget().rgba[0]);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = static_cast<double>(list.meshes.size());
}
BENCHMARK(BM_RenderFrame)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodeScreenshot(benchmark::State& state) {
    FrontEnd* fe = benchWindow(state);
    if (!fe) return;
    RenderList list;
    buildDemoScene(list, 1.0f, 300);
    fe->render(list);
    RgbaImage image = fe->captureTarget();
    std::size_t bytes = 0;
    for (auto _ : state) bytes = encodePng(image.rgba.data(), image.width, image.height, 4).size();
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeScreenshot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
#endif
