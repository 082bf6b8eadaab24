// The per-frame cost of the UI and of building the draw list for a busy screen: a desk-sized
// scene of meshes and a panel of buttons with labels, as the game shows at the inspection desk.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/engine.h"
#include "engine/render_list.h"
#include "engine/scene_render.h"
#include "engine/ui.h"

namespace {

// The camera object comes first without a comma, so each mesh and the canvas can begin with one
// and the JSON stays valid even with zero meshes.
std::string busyScene(int meshes, int buttons) {
    std::string objects = R"({"name": "Eye", "components": [{"type": "Camera"}]})";
    // Meshes fill rows of 20 along x, with z as the row: mesh 45 stands at (5, 0, 2), and 400 of
    // them make a 20 by 20 grid.
    for (int i = 0; i < meshes; ++i)
        objects += R"(, {"name": "M)" + std::to_string(i) + R"(", "position": [)" +
                   std::to_string(i % 20) + ", 0, " + std::to_string(i / 20) +
                   R"(], "components": [{"type": "MeshRenderer"}]})";
    std::string children;
    for (int i = 0; i < buttons; ++i) {
        if (i) children += ", ";
        // Ten buttons a row, 80 by 25 apart and 70 by 20 in size, so they never overlap. Button 57
        // starts at (560, 125); the last of 200 ends at (790, 495).
        const int x = (i % 10) * 80, y = (i / 10) * 25;
        children += R"({"name": "B)" + std::to_string(i) + R"(", "components": [
            {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [)" +
                    std::to_string(x) + ", " + std::to_string(y) + R"(], "offsetMax": [)" +
                    std::to_string(x + 70) + ", " + std::to_string(y + 20) + R"(]},
            {"type": "Image"}, {"type": "Button"}],
          "children": [{"name": "Label", "components": [{"type": "Text", "text": "Label"}]}]})";
    }
    objects +=
        R"(, {"name": "Hud", "components": [{"type": "Canvas"}], "children": [)" + children + "]}";
    return R"({"objects": [)" + objects + "]}";
}

struct BenchEngine {
    BenchEngine() {
        engine::EngineConfig config;
        config.dataDir = std::filesystem::temp_directory_path() / "stavroska_ui_bench";
        e = std::make_unique<engine::Engine>(config);
        std::string error;
        // A scene that fails to load throws here, so no benchmark goes on to time an empty engine.
        if (!e->loadSceneFromText(busyScene(400, 200), "bench.json", &error))
            throw std::runtime_error(error);
    }
    std::unique_ptr<engine::Engine> e;
};

void BM_UiPointerStep(benchmark::State& state) {
    BenchEngine b;
    auto& ui = b.e->service<engine::UISystem>();
    // The pointer is placed once, before the loop, so every timed step sees it at rest.
    b.e->input().setPointer({395, 120}, false);
    // Stepping the UI service directly leaves the rest of the engine's frame out of the figure.
    for (auto _ : state) ui.step();
}
BENCHMARK(BM_UiPointerStep);

void BM_BuildRenderList(benchmark::State& state) {
    BenchEngine b;
    // Made outside the loop, so constructing and destroying the list is not part of each timed
    // pass.
    engine::RenderList list;
    for (auto _ : state) {
        engine::buildRenderList(*b.e, list);
        benchmark::DoNotOptimize(list.ui.size());
    }
}
BENCHMARK(BM_BuildRenderList);

}  // namespace
