// Figures of a set of frame durations: the median, 95th and 99th percentile and the worst.
// The run's summary at exit (--frame-stats) and the window's frame overlay both read them.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

struct FrameTimeFigures {
    std::size_t frames = 0;
    // Seconds. Percentiles by nearest rank: the smallest duration that at least that share of
    // the frames does not exceed. All 0 without frames.
    double median = 0, p95 = 0, p99 = 0, worst = 0;
    std::size_t worstIndex = 0;  // where the worst frame is in the durations given (the first)
};

// The figures of `seconds`, in the order the frames ran.
FrameTimeFigures frameTimeFigures(const std::vector<double>& seconds);

}  // namespace engine
