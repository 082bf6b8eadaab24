// A store folder of its own for one benchmark run, as on a fresh installation: made empty under
// /tmp when constructed, removed with everything in it when destroyed. Declare it before the
// Engine that uses it, so the engine is gone (its store committed) before the folder goes.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace engine {

class BenchFolder {
public:
    BenchFolder() {
        char pattern[] = "/tmp/stavroska-bench-XXXXXX";
        if (const char* made = mkdtemp(pattern)) path_ = made;
    }
    ~BenchFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace engine
