#include "engine/log.h"

#include <cstdio>

namespace engine {

void Log::write(Level level, std::string_view line) {
    if (!enabled_) {
        if (level == Level::Error)
            std::fprintf(stderr, "error: %.*s\n", int(line.size()), line.data());
        return;
    }
    // A long session must not grow without bound; the newest lines are the ones asked about.
    if (lines_.size() >= kKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kKeptLines / 2);
    lines_.emplace_back(line);
    if (echo_ || level == Level::Error) {
        const char* prefix = level == Level::Error     ? "error: "
                             : level == Level::Warning ? "warning: "
                                                       : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, int(line.size()), line.data());
    }
}

}  // namespace engine
