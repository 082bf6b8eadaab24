/*
 * Summarises a run of frame durations as percentiles plus the slowest frame and its position.
 */
#include "engine/frame_times.h"

#include <algorithm>
#include <cmath>

namespace engine {

FrameTimeFigures frameTimeFigures(const std::vector<double>& seconds) {
    FrameTimeFigures figures;
    if (seconds.empty()) return figures;
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    const auto n = static_cast<double>(sorted.size());
    // Nearest rank, so each percentile is a real sample: for 10 frames p95 takes ceil(9.5) = 10,
    // index 9.
    auto rank = [&](double fraction) {
        return sorted[static_cast<std::size_t>(std::max(1.0, std::ceil(fraction * n))) - 1];
    };
    figures.frames = seconds.size();
    figures.median = rank(0.5);
    figures.p95 = rank(0.95);
    figures.p99 = rank(0.99);
    // Searches the unsorted input, since the index must count in recorded order.
    const auto worst = std::max_element(seconds.begin(), seconds.end());
    figures.worst = *worst;
    figures.worstIndex = static_cast<std::size_t>(worst - seconds.begin());
    return figures;
}

}  // namespace engine
