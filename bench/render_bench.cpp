// What a rendered frame of the Main scene costs in a window: the desk, the crowd at the
// checkpoint and the town, each through a camera of its own placed over the game's. Every frame
// is timed on its own, from building the render list until the driver has finished drawing it,
// and the median, p95 and p99 are reported as counters, since a game is judged by its slow
// frames rather than its mean. tools/render_bench.sh runs it as measured: Release, Xvfb, Mesa's
// software renderer with two threads, an 800 x 500 window.
//
// With STAVROSKA_RENDER_SHOTS set to a folder, each view also leaves a screenshot there
// (<view>.png), so the figures can be matched to what was drawn. STAVROSKA_RENDER_SHADOWS=on
// or off overrides the renderer's own choice of sun shadows (off on the software renderer).
#if STAVROSKA_HAS_FRONTEND
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench_folder.h"
#include "bench_window.h"
#include "engine/engine.h"
#include "engine/frame_times.h"
#include "engine/frontend/front_end.h"
#include "engine/frontend/gl.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/scene_render.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

struct View {
    const char* name;
    Vec3 position;
    Vec3 lookAt;
    float fieldOfView;
    Color sky;
};

// Where a player stands to see each part of the game.
const View kViews[] = {
    // The officer's seat: the desk camera's own place, looking through the window at the queue.
    {"desk", {0, 1.47f, 3.58f}, {0, 0.95f, 0.4f}, 64, {0.56f, 0.71f, 0.86f, 1}},
    // Beside the booth, looking down the queue of people waiting to cross.
    {"checkpoint", {5, 2.4f, 1.5f}, {-0.5f, 1.0f, -9}, 60, {0.58f, 0.74f, 0.9f, 1}},
    // The road north into town, the centre ahead.
    {"town", {0, 1.7f, 28}, {0, 1.5f, 45}, 60, {0.58f, 0.74f, 0.9f, 1}},
    // The family's house, from beyond its garden fence.
    {"house", {21, 2.4f, 46}, {22, 1.4f, 58}, 60, {0.58f, 0.74f, 0.9f, 1}},
};

// The second argument: 0 for the measured case, an 800 x 500 window drawn at its own size; 1 for
// the game as it runs on a desktop, a 1280 x 800 window (fitted to the screen) for which the
// game asks an 800 x 500 3D view, with the interface at the window's size.
void BM_RenderedFrame(benchmark::State& state) {
    const View& view = kViews[state.range(0)];
    const bool gameWindow = state.range(1) == 1;
    state.SetLabel(std::string(view.name) + (gameWindow ? " in the game's window" : ""));
    FrontEnd* fe = benchWindow(state);
    if (!fe) return;
    struct WindowSize {  // the window as this case wants it, back to 800 x 500 afterwards
        FrontEnd& fe;
        WindowSize(FrontEnd& f, bool game) : fe(f) {
            if (!game) return;
            fe.setResolution(1280, 800);
            fe.setWorldResolution(kRenderWidth, kRenderHeight);
        }
        ~WindowSize() {
            fe.setResolution(kRenderWidth, kRenderHeight);
            fe.setWorldResolution(0, 0);
        }
    } size(*fe, gameWindow);
    int width = 0, height = 0;
    fe->drawableSize(width, height);
    if (const char* shadows = std::getenv("STAVROSKA_RENDER_SHADOWS"))
        fe->setShadows(std::string_view(shadows) == "on");
    const BenchFolder folder;
    {
        const std::unique_ptr<Engine> main = mainSceneEngine(state, folder);
        if (!main) return;
        Engine& engine = *main;
        // The player's own camera, carried to the view, so the scene's camera settings (fog,
        // clip planes) are the game's; placed again after every step, which moves the player.
        GameObject* eye = engine.findPath("/Player/Head");
        Camera* camera = eye ? eye->getComponent<Camera>() : nullptr;
        if (!camera) {
            state.SkipWithError("the Main scene has no camera at /Player/Head");
            return;
        }
        camera->depth = 1000;  // over every other camera of the scene
        camera->fieldOfView = view.fieldOfView;
        camera->clearColor = view.sky;
        // As the game's CameraQuality does: the world in the window's proportions.
        if (gameWindow) camera->aspect = static_cast<float>(width) / static_cast<float>(height);
        auto place = [&] {
            eye->transform().setPosition(view.position);
            eye->transform().setRotation(Quat::lookRotation(view.lookAt - view.position));
        };
        RenderList list;
        // A second of play first: the game start's timed steps run, the crowd takes its place,
        // textures and glyphs are loaded.
        for (int i = 0; i < 60; ++i) {
            engine.step(1.0f / 60.0f);
            place();
            buildRenderList(engine, list);
            fe->render(list);
        }
        glFinish();
        // The whole frame, and its drawing alone (the render list, the renderer, the driver).
        std::vector<double> frames, drawing;
        auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
        for (auto _ : state) {
            const auto start = Clock::now();
            engine.step(1.0f / 60.0f);
            place();
            const auto stepped = Clock::now();
            buildRenderList(engine, list);
            fe->render(list);
            glFinish();  // the time covers the drawing really done, not only its submission
            const auto end = Clock::now();
            frames.push_back(seconds(end - start));
            drawing.push_back(seconds(end - stepped));
        }
        const FrameTimeFigures frame = frameTimeFigures(frames);
        const FrameTimeFigures draw = frameTimeFigures(drawing);
        state.counters["median_ms"] = frame.median * 1e3;
        state.counters["p95_ms"] = frame.p95 * 1e3;
        state.counters["p99_ms"] = frame.p99 * 1e3;
        state.counters["worst_ms"] = frame.worst * 1e3;
        state.counters["draw_median_ms"] = draw.median * 1e3;
        state.counters["draw_p95_ms"] = draw.p95 * 1e3;
        state.counters["draw_p99_ms"] = draw.p99 * 1e3;
        state.counters["meshes"] = static_cast<double>(list.meshes.size());
        state.counters["draw_calls"] = static_cast<double>(fe->stats().meshDrawCalls);
        state.counters["width"] = width;
        state.counters["height"] = height;
        if (const char* shots = std::getenv("STAVROSKA_RENDER_SHOTS")) {
            std::filesystem::create_directories(shots);
            std::string shotError;
            if (!fe->screenshot(
                    std::filesystem::path(shots) /
                        (std::string(view.name) + (gameWindow ? "-window" : "") + ".png"),
                    shotError))
                state.SkipWithError(shotError.c_str());
        }
    }
}
BENCHMARK(BM_RenderedFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace engine
#endif
