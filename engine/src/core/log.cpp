#include "engine/log.h"

#include <cstdio>

namespace engine {

void Log::write(Level level, std::string_view line) {
    if (!enabled_) {
        if (level == Level::Error)
            std::fprintf(stderr, "error: %.*s\n", int(line.size()), line.data());
        return;
    }
    lines_.emplace_back(line);
    if (echo_ || level == Level::Error) {
        const char* prefix = level == Level::Error     ? "error: "
                             : level == Level::Warning ? "warning: "
                                                       : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, int(line.size()), line.data());
    }
}

}  // namespace engine
