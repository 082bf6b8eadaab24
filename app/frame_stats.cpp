/*
 * Keeps one duration and one scene index per frame, then turns them into a single summary line on
 * demand. add fills the vectors during the run; report prints summary and passes it on through
 * write. Entry i of seconds_ and entry i of sceneOf_ describe the same frame, so both must grow
 * together.
 */
#include "frame_stats.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/frame_times.h"

namespace app {

void FrameStats::add(double seconds, const std::string& scene) {
    // Scenes change a handful of times a run; a linear look-up from the back is enough.
    auto it = std::find(scenes_.rbegin(), scenes_.rend(), scene);
    size_t index;
    if (it == scenes_.rend()) {
        index = scenes_.size();
        scenes_.push_back(scene);
    } else {
        // rend() - it counts the names from the front through the match: with three names and a
        // match on the last, 3 - 1 gives index 2.
        index = static_cast<size_t>(scenes_.rend() - it) - 1;
    }
    seconds_.push_back(seconds);
    sceneOf_.push_back(static_cast<uint16_t>(std::min<size_t>(index, UINT16_MAX)));
}

std::string FrameStats::summary() const {
    if (seconds_.empty()) return "frame stats: no frames";
    const engine::FrameTimeFigures f = engine::frameTimeFigures(seconds_);
    char line[512];
    std::snprintf(line, sizeof line,
                  "frame stats: %zu frames; median %.3f ms, p95 %.3f ms, p99 %.3f ms, worst %.3f "
                  "ms (frame %zu, scene %s)",
                  f.frames, f.median * 1000, f.p95 * 1000, f.p99 * 1000, f.worst * 1000,
                  f.worstIndex + 1, scenes_[sceneOf_[f.worstIndex]].c_str());
    return line;
}

bool FrameStats::write(const std::filesystem::path& path, std::string& error) const {
    std::ofstream out(path);
    if (out) out << summary() << '\n';
    // A failed open leaves the stream in a failed state, so this one check covers opening, writing
    // and flushing.
    if (!out.flush()) {
        error = "cannot write the frame statistics to " + path.string();
        return false;
    }
    return true;
}

bool FrameStats::report(const std::filesystem::path& file) const {
    std::printf("stavroska: %s\n", summary().c_str());
    std::string error;
    if (file.empty() || write(file, error)) return true;
    std::fprintf(stderr, "stavroska: %s\n", error.c_str());
    return false;
}

}  // namespace app
