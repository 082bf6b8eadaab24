// The cost of one frame of the working day: the test scene of the day queue with 40 immigrants
// standing in the crowd and 5 walking on the navigation mesh, each with its walker, footsteps,
// animator, papers and dialogue.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/nav_agent.h"
#include "engine/type_registry.h"
#include "game/immigrants/immigrant.h"

namespace {

constexpr int kStanding = 40;
constexpr int kWalking = 5;
constexpr float kFrame = 1.0f / 60;

// Replaces every occurrence of `from` in the strings of `j` (the object paths of a copy).
void renamePaths(engine::Json& j, const std::string& from, const std::string& to) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.starts_with(from + "/") || s == from) j = to + s.substr(from.size());
    } else if (j.is_structured()) {
        for (auto& item : j) renamePaths(item, from, to);
    }
}

// The test scene with its crowd replaced by `kStanding + kWalking` copies of its first
// immigrant, and one far goal per walker beyond the booth.
std::string crowdedScene(const std::filesystem::path& sceneDir) {
    std::ifstream in(sceneDir / "test/DayQueue.json");
    std::stringstream text;
    text << in.rdbuf();
    engine::Json scene = engine::Json::parse(text.str());
    engine::Json* crowd = nullptr;
    engine::Json* manager = nullptr;
    for (auto& o : scene["objects"]) {
        if (o["name"] == "Crowd") crowd = &o;
        if (o["name"] == "ImmigrantManager") manager = &o;
    }
    const engine::Json model = (*crowd)["children"][0];
    const std::string modelPath = "/Crowd/" + model["name"].get<std::string>();
    engine::Json people = engine::Json::array();
    engine::Json list = engine::Json::array();
    engine::Json goals = engine::Json::array();
    for (int i = 0; i < kStanding + kWalking; ++i) {
        engine::Json p = model;
        const std::string name = "P" + std::to_string(i);
        renamePaths(p, modelPath, "/Crowd/" + name);
        p["name"] = name;
        p["position"] = {-6 + (i % 9) * 1.5, 0, -(i / 9) * 1.2};
        if (i >= kStanding) {
            const std::string goal = "/Goal" + std::to_string(i - kStanding);
            goals.push_back(
                {{"name", goal.substr(1)}, {"position", {-6 + (i - kStanding) * 3, 0, 10}}});
            for (auto& c : p["components"])
                if (c["type"] == "Immigrant") c["queryPos"] = goal;
        }
        people.push_back(p);
        list.push_back("/Crowd/" + name);
    }
    (*crowd)["children"] = people;
    (*manager)["components"][0]["section1_immigrants"] = list;
    (*manager)["components"][0]["section2_immigrants"] = engine::Json::array();
    for (auto& g : goals) scene["objects"].push_back(g);  // last: it moves the objects above
    return scene.dump();
}

void BM_DayQueueFrame(benchmark::State& state) {
    const auto dataDir = std::filesystem::temp_directory_path() /
                         ("stavroska-bench-dayqueue-" + std::to_string(getpid()));
    {
        engine::EngineConfig config;
        config.dataDir = dataDir;
        engine::Engine engine(config);
        std::string error;
        if (!engine.loadSceneFromText(crowdedScene(engine.sceneDir()), "DayQueue(bench)", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine.log().setEnabled(false);
        engine.step(kFrame);
        std::vector<game::Immigrant*> walkers;
        std::vector<engine::Vec3> starts;
        for (int i = kStanding; i < kStanding + kWalking; ++i) {
            auto* p =
                engine.findPath("/Crowd/P" + std::to_string(i))->getComponent<game::Immigrant>();
            p->myEnum = game::ImmigrandEnum::Query;
            walkers.push_back(p);
            starts.push_back(p->transform().position());
        }
        for (int i = 0; i < 30; ++i) engine.step(kFrame);  // paths found, everyone walking

        int laps = 0;  // walks completed: shows that the walkers really walk
        for (auto _ : state) {
            engine.step(kFrame);
            // Keep the walkers walking: back to the crowd before they reach their goals.
            for (size_t w = 0; w < walkers.size(); ++w)
                if (walkers[w]->queryPosDistance < 1.5f) {
                    walkers[w]->myAgent->warp(starts[w]);
                    ++laps;
                }
        }
        state.counters["immigrants"] = kStanding + kWalking;
        state.counters["laps"] = laps;
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_DayQueueFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
