// Cost of building a town-square-sized navigation mesh and of stepping a full crowd on it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "engine/navigation.h"

namespace {

using engine::Vec3;

struct Geometry {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;

    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    // A level, up-facing rectangle over [x0, x1] x [z0, z1].
    void floor(float x0, float z0, float x1, float z1, float y = 0) {
        quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0});
    }

    // A closed crate standing on the floor, too low to walk under and too high to step onto.
    void crate(float x0, float z0, float x1, float z1, float h) {
        floor(x0, z0, x1, z1, h);
        quad({x0, 0, z0}, {x0, h, z0}, {x1, h, z0}, {x1, 0, z0});
        quad({x1, 0, z0}, {x1, h, z0}, {x1, h, z1}, {x1, 0, z1});
        quad({x1, 0, z1}, {x1, h, z1}, {x0, h, z1}, {x0, 0, z1});
        quad({x0, 0, z1}, {x0, h, z1}, {x0, h, z0}, {x0, 0, z0});
    }
};

// 60 x 60 units with a handful of crates and a long counter across the middle.
Geometry square() {
    Geometry g;
    g.floor(-30, -30, 30, 30);
    const float crates[][2] = {{-20, -20}, {-18, 12}, {-4, -14}, {6, 18}, {15, -8}, {22, 22}};
    for (const auto& c : crates) g.crate(c[0], c[1], c[0] + 2, c[1] + 2, 1.2f);
    g.crate(-12, -1, 12, 1, 1.2f);
    return g;
}

std::shared_ptr<engine::NavMesh> buildSquare() {
    Geometry g = square();
    engine::NavMeshBuildResult result = engine::NavMesh::build(g.vertices, g.indices);
    if (!result.mesh) throw std::runtime_error(result.error);
    return result.mesh;
}

void BM_BuildSixtyBySixtySquare(benchmark::State& state) {
    Geometry g = square();
    engine::NavMeshStats stats;
    for (auto _ : state) {
        engine::NavMeshBuildResult result = engine::NavMesh::build(g.vertices, g.indices);
        if (!result.mesh) {
            state.SkipWithError(result.error.c_str());
            return;
        }
        stats = result.mesh->stats();
        benchmark::DoNotOptimize(result.mesh);
    }
    state.counters["polygons"] = stats.polygons;
    state.counters["vertices"] = stats.vertices;
    state.counters["grid_cells"] = double(stats.gridWidth) * stats.gridDepth;
}
BENCHMARK(BM_BuildSixtyBySixtySquare)->Unit(benchmark::kMillisecond);

// A working day's crowd: 40 people standing in the queue area, 5 walking across the square and
// turning back whenever they arrive. One iteration is one 60 Hz frame.
void BM_CrowdUpdateFortyStandingFiveWalking(benchmark::State& state) {
    engine::Crowd crowd(buildSquare(), 64);
    for (int i = 0; i < 40; ++i) {
        crowd.addAgent({-25.0f + float(i % 8) * 1.2f, 0, 10.0f + float(i / 8) * 1.2f});
    }
    struct Walker {
        engine::AgentId id;
        Vec3 ends[2];
        int heading = 1;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < 5; ++i) {
        const float z = -25.0f + float(i) * 5;
        Walker w{crowd.addAgent({-27, 0, z}).value(), {{-27, 0, z}, {27, 0, z + 30}}};
        crowd.setDestination(w.id, w.ends[1]);
        walkers.push_back(w);
    }

    int frame = 0;
    int turns = 0;  // shows that the walkers really get across
    for (auto _ : state) {
        crowd.update(1.0f / 60.0f);
        if (++frame % 30 != 0) continue;
        for (Walker& w : walkers) {
            if (crowd.status(w.id)->remainingDistance < 0.5f) {
                w.heading ^= 1;
                ++turns;
                crowd.setDestination(w.id, w.ends[w.heading]);
            }
        }
    }
    state.counters["agents"] = crowd.agentCount();
    state.counters["turns"] = turns;
}
BENCHMARK(BM_CrowdUpdateFortyStandingFiveWalking)->Unit(benchmark::kMicrosecond);

}  // namespace
