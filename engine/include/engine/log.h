// The diagnostic log: lines the game writes for developers. It has no effect on play and can
// be switched off for the whole application.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    enum class Level { Info, Warning, Error };

    void info(std::string_view line) { write(Level::Info, line); }
    void warning(std::string_view line) { write(Level::Warning, line); }
    void error(std::string_view line) { write(Level::Error, line); }
    void write(Level level, std::string_view line);

    // Off: every later line is dropped (errors of the engine itself still reach stderr).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    // Echo lines to stderr (the headless runner and the game do; tests usually do not).
    void setEcho(bool echo) { echo_ = echo; }

    // The lines kept since the start (or the last clear), for scenario assertions and tests: up
    // to the newest kKeptLines.
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

    static constexpr size_t kKeptLines = 20000;

private:
    bool enabled_ = true;
    bool echo_ = false;
    std::vector<std::string> lines_;
};

}  // namespace engine
