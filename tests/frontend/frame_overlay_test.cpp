// The frame overlay's figures: the rate and the work times of the last two seconds of frames.
#if STAVROSKA_HAS_FRONTEND
#include "engine/frontend/frame_overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Intervals of 1/64 s add up exactly, so the window's edge falls on a known frame.
constexpr double kTick = 1.0 / 64;

TEST(FrameOverlay, FiguresCoverOnlyTheLastTwoSecondsOfFrames) {
    FrameOverlay overlay;
    // A slow start (a loading stall) that must have left the figures...
    for (int i = 0; i < 20; ++i) overlay.addFrame(0.25, 0.2);
    // ...then three seconds at 64 frames a second, working 1 to 8 ms by turns.
    for (int i = 0; i < 192; ++i) overlay.addFrame(kTick, (i % 8 + 1) / 1000.0);
    EXPECT_DOUBLE_EQ(overlay.fps(), 64);
    const FrameTimeFigures work = overlay.work();
    EXPECT_EQ(work.frames, 128u);
    EXPECT_DOUBLE_EQ(work.worst, 0.008);
    // 128 frames, each of 1..8 ms 16 times: the 64th smallest is 4 ms, the 122nd 8 ms.
    EXPECT_DOUBLE_EQ(work.median, 0.004);
    EXPECT_DOUBLE_EQ(work.p95, 0.008);
}

TEST(FrameOverlay, SaysTheRateTheWorkAndTheDrawCalls) {
    FrameOverlay overlay;
    for (int ms = 1; ms <= 4; ++ms) overlay.addFrame(0.5, ms / 1000.0);
    RenderStats render;
    render.meshDrawCalls = 7;
    render.uiDrawCalls = 3;
    EXPECT_EQ(overlay.lines(render),
              (std::vector<std::string>{"2.0 fps, 500.00 ms a frame",
                                        "work: median 2.00, p95 4.00, p99 4.00, worst 4.00 ms",
                                        "4 frames in 2.0 s; draw calls: 7 world, 3 interface"}));
}

TEST(FrameOverlay, TimesThatAreNotTimesCountAsNothing) {
    FrameOverlay overlay;
    EXPECT_EQ(overlay.fps(), 0);  // before any frame
    EXPECT_EQ(overlay.lines({}).front(), "0.0 fps, 0.00 ms a frame");
    overlay.addFrame(std::numeric_limits<double>::quiet_NaN(), -1);
    EXPECT_EQ(overlay.fps(), 0);  // one frame without a length has no rate
    overlay.addFrame(0.5, std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(overlay.fps(), 4);  // two frames in half a second
    EXPECT_EQ(overlay.work().worst, 0);
}

}  // namespace
}  // namespace engine
#endif
