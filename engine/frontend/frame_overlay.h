// The frame overlay: frames per second and frame times of the last two seconds, in the top left
// corner over everything else. The window loop feeds it every frame; the front end shows and
// hides it on the key the program names (FrontEndOptions::frameOverlayKey).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/frame_times.h"
#include "engine/render_list.h"
#include "renderer.h"

namespace engine {

class FrameOverlay {
public:
    // The figures cover the newest frames whose intervals add up to this many seconds.
    static constexpr double kWindowSeconds = 2.0;

    // One frame: `intervalSeconds` from the start of the previous frame to the start of this
    // one (what frames per second count, the wait for the display included), `workSeconds` of
    // it the loop's own work (step and drawing, as --frame-stats counts a frame). Negative or
    // non-finite times count as 0.
    void addFrame(double intervalSeconds, double workSeconds);

    // Frames per second over the window; 0 before a frame with a length.
    double fps() const;
    // The work times of the frames in the window.
    FrameTimeFigures work() const;
    // What the overlay says: the rate and the mean frame, the work's figures, the draw calls of
    // the latest picture (`render`). Times in milliseconds.
    std::vector<std::string> lines(const RenderStats& render) const;

private:
    struct Frame {
        double interval, work;
    };
    std::deque<Frame> frames_;
    double windowSeconds_ = 0;  // the sum of frames_' intervals
};

// Appends the overlay (the lines on a dark plate) to the screen UI of `out`.
void drawFrameOverlay(const std::vector<std::string>& lines, RenderList& out);

}  // namespace engine
