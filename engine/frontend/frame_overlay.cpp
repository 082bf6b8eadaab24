/*
 * Measures the recent frame rate and work times and turns them into lines of text on a plate.
 * addFrame keeps a sliding window of frames with a running sum of their intervals, from which
 * fps() and work() take their figures; lines() formats these and drawFrameOverlay lays them out.
 */
#include "frame_overlay.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// The isfinite test matters because one NaN or infinity would stay in the running sum for good.
double orZero(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

// Text beyond 159 characters is cut off. The values must match the pattern's conversions.
std::string format(const char* pattern, auto... values) {
    char line[160];
    std::snprintf(line, sizeof line, pattern, values...);
    return line;
}

}  // namespace

void FrameOverlay::addFrame(double intervalSeconds, double workSeconds) {
    frames_.push_back({orZero(intervalSeconds), orZero(workSeconds)});
    windowSeconds_ += frames_.back().interval;
    // The oldest frame leaves once the newer ones alone fill the window.
    while (frames_.size() > 1 && windowSeconds_ - frames_.front().interval >= kWindowSeconds) {
        windowSeconds_ -= frames_.front().interval;
        frames_.pop_front();
    }
}

double FrameOverlay::fps() const {
    return windowSeconds_ > 0 ? static_cast<double>(frames_.size()) / windowSeconds_ : 0;
}

FrameTimeFigures FrameOverlay::work() const {
    std::vector<double> work;
    work.reserve(frames_.size());
    for (const Frame& f : frames_) work.push_back(f.work);
    return frameTimeFigures(work);
}

std::vector<std::string> FrameOverlay::lines(const RenderStats& render) const {
    const double rate = fps();
    const FrameTimeFigures w = work();
    return {
        format("%.1f fps, %.2f ms a frame", rate, rate > 0 ? 1000 / rate : 0.0),
        format("work: median %.2f, p95 %.2f, p99 %.2f, worst %.2f ms", w.median * 1000,
               w.p95 * 1000, w.p99 * 1000, w.worst * 1000),
        format("%zu frames in %.1f s; draw calls: %d world, %d interface", w.frames, windowSeconds_,
               render.meshDrawCalls, render.uiDrawCalls),
    };
}

void drawFrameOverlay(const std::vector<std::string>& lines, RenderList& out) {
    const float lineHeight = 15, width = 400;
    // Three lines make the plate 8 + 3 * 15 = 53 high, with text starting at y = 10, 25 and 40.
    const Rect plate{6, 6, width, 8 + lineHeight * static_cast<float>(lines.size())};
    out.addRect(UiRect{kScreen, plate, rgba8(0, 0, 0, 220), 0, {}, 4});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        UiText line;
        line.box = {plate.x + 8, plate.y + 4 + lineHeight * static_cast<float>(i), width - 16,
                    lineHeight};
        line.fontSize = 12;
        line.color = rgba8(150, 255, 150);
        line.wrap = false;
        line.richText = false;
        out.addText(line, lines[i]);
    }
}

}  // namespace engine
