/*
 * Stores log lines and their levels in two parallel vectors, echoes those at or above a threshold
 * to stderr, and keeps one error count shared by the whole process.
 */
#include "engine/log.h"

#include <atomic>
#include <cstdio>

namespace engine {

namespace {
std::atomic<uint64_t> errorLines{0};
}  // namespace

const char* levelName(Log::Level level) {
    switch (level) {
        case Log::Level::Info:
            return "info";
        case Log::Level::Warning:
            return "warning";
        case Log::Level::Error:
            return "error";
    }
    return "";
}

uint64_t Log::errorsLogged() { return errorLines.load(); }

void Log::write(Level level, std::string_view line) {
    // Counted ahead of the enabled check, so a disabled log still counts errors and prints them.
    if (level == Level::Error) ++errorLines;
    if (!enabled_) {
        if (level == Level::Error)
            std::fprintf(stderr, "error: %.*s\n", int(line.size()), line.data());
        return;
    }
    // A long session must not grow without bound; the newest lines are the ones asked about.
    if (lines_.size() >= kKeptLines) {
        // Dropping half at once makes the costly shift rare. Both vectors lose the same entries,
        // which keeps line and level at matching indices.
        lines_.erase(lines_.begin(), lines_.begin() + kKeptLines / 2);
        levels_.erase(levels_.begin(), levels_.begin() + kKeptLines / 2);
    }
    lines_.emplace_back(line);
    levels_.push_back(level);
    if (level >= echoLevel_)
        std::fprintf(stderr, "%s: %.*s\n", levelName(level), int(line.size()), line.data());
}

}  // namespace engine
