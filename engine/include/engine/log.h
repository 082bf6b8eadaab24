// The diagnostic log: lines the game writes for developers ("NEXT IMMIGRANT", a scene's bad
// texture name). It has no effect on play and can be switched off for the whole application.
//
// Every line keeps its level. Lines at or above the echo level are also written to standard
// error, the level named first ("warning: ..."): warnings and errors by default, everything when
// the player asks for it (--verbose). Nothing of the log goes to standard output.
#pragma once

#include <cstdint>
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
    // Which lines also go to stderr: `echo` on, every line; off, warnings and errors only.
    void setEcho(bool echo) { echoLevel_ = echo ? Level::Info : Level::Warning; }

    // The lines kept since the start (or the last clear), for scenario assertions and tests: up
    // to the newest kKeptLines, each with its level at the same index of levels().
    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<Level>& levels() const { return levels_; }
    void clear() {
        lines_.clear();
        levels_.clear();
    }

    // Error lines written by every Log of the process since it started, including dropped ones
    // and those of engines already gone (a headless run that restarts its engine fails on any).
    static uint64_t errorsLogged();

    static constexpr size_t kKeptLines = 20000;

private:
    bool enabled_ = true;
    Level echoLevel_ = Level::Warning;
    std::vector<std::string> lines_;
    std::vector<Level> levels_;
};

const char* levelName(Log::Level level);  // "info", "warning", "error"

}  // namespace engine
