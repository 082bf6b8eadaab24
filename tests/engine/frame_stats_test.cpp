// The summary behind --frame-stats: percentiles by nearest rank and the worst frame's scene.
#include "app/frame_stats.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameStats, SummarisesPercentilesByNearestRankAndNamesTheWorstFramesScene) {
    app::FrameStats stats;
    // 100 frames of 1 to 100 ms, out of order; the slowest one is in the second scene.
    for (int i = 1; i <= 100; ++i) {
        const int ms = (i * 37) % 100 + 1;  // 37 and 100 share no factor: each value once
        stats.add(ms / 1000.0, ms == 100 ? "Main" : "Menu");
    }
    const int worstFrame = 27;  // 27 * 37 = 999, the one that gives 100 ms
    EXPECT_EQ(stats.summary(),
              "frame stats: 100 frames; median 50.000 ms, p95 95.000 ms, p99 99.000 ms, worst "
              "100.000 ms (frame " +
                  std::to_string(worstFrame) + ", scene Main)");
}

TEST(FrameStats, OneFrameIsEveryPercentileAndNoFramesSaysSo) {
    app::FrameStats none;
    EXPECT_EQ(none.summary(), "frame stats: no frames");
    app::FrameStats one;
    one.add(0.004, "Menu");
    EXPECT_EQ(one.summary(),
              "frame stats: 1 frames; median 4.000 ms, p95 4.000 ms, p99 4.000 ms, worst 4.000 ms "
              "(frame 1, scene Menu)");
}

}  // namespace
