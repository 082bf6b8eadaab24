#include "frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace app {

void FrameStats::add(double seconds, const std::string& scene) {
    // Scenes change a handful of times a run; a linear look-up from the back is enough.
    auto it = std::find(scenes_.rbegin(), scenes_.rend(), scene);
    size_t index;
    if (it == scenes_.rend()) {
        index = scenes_.size();
        scenes_.push_back(scene);
    } else {
        index = static_cast<size_t>(scenes_.rend() - it) - 1;
    }
    seconds_.push_back(seconds);
    sceneOf_.push_back(static_cast<uint16_t>(std::min<size_t>(index, UINT16_MAX)));
}

std::string FrameStats::summary() const {
    if (seconds_.empty()) return "frame stats: no frames";
    std::vector<double> sorted = seconds_;
    std::sort(sorted.begin(), sorted.end());
    auto rank = [&](double fraction) {
        const auto n = static_cast<double>(sorted.size());
        const size_t index = static_cast<size_t>(std::max(1.0, std::ceil(fraction * n))) - 1;
        return sorted[index] * 1000;
    };
    const size_t worst =
        static_cast<size_t>(std::max_element(seconds_.begin(), seconds_.end()) - seconds_.begin());
    char line[512];
    std::snprintf(line, sizeof line,
                  "frame stats: %zu frames; median %.3f ms, p95 %.3f ms, p99 %.3f ms, worst %.3f "
                  "ms (frame %zu, scene %s)",
                  seconds_.size(), rank(0.5), rank(0.95), rank(0.99), seconds_[worst] * 1000,
                  worst + 1, scenes_[sceneOf_[worst]].c_str());
    return line;
}

bool FrameStats::write(const std::filesystem::path& path, std::string& error) const {
    std::ofstream out(path);
    if (out) out << summary() << '\n';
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
