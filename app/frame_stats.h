// Frame times of one run (--frame-stats): every frame's wall-clock duration and the scene it
// belonged to, summed up at exit as median, 95th and 99th percentile and the worst frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

class FrameStats {
public:
    // One frame of `seconds` (wall clock) while `scene` was loaded.
    void add(double seconds, const std::string& scene);

    // "frame stats: N frames; median ... ms, p95 ... ms, p99 ... ms, worst ... ms (frame K,
    // scene S)"; percentiles by nearest rank. No frames: says so.
    std::string summary() const;

    // Writes the summary line to `path`; false with `error` naming the file when it cannot.
    bool write(const std::filesystem::path& path, std::string& error) const;

    // The end of a run: prints the summary and writes it to `file` unless that is empty.
    // False (the problem said on stderr) when the file cannot be written.
    bool report(const std::filesystem::path& file) const;

private:
    std::vector<double> seconds_;
    std::vector<std::string> scenes_;  // the distinct scene names, in order of first frame
    std::vector<uint16_t> sceneOf_;    // per frame, an index into scenes_
};

}  // namespace app
