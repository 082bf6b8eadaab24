// Scenarios: small line-based scripts that drive the engine the way a player would and check
// what happens. docs/scenarios.md describes the format; in short, one command per line:
//
//     scene test/ScenarioProbe
//     press hand
//     frames 1
//     expect /Desk/Lamp AudioSource.volume == 0.5
//     expect-sound cues/click count 1
//
// A scenario is parsed as a whole before anything runs, so a malformed line is refused with its
// file and line number and the engine is left untouched. Running executes the commands in order
// and stops at the first failed check or failed command; the outcome then quotes the scenario
// line and what was found instead.
//
// Component types, fields and methods named in a scenario are checked against the type registry
// while parsing, so the components must be registered (ENGINE_COMPONENT) by then.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Engine;

namespace scenario {
struct Script;
}

// A parsed scenario: immutable, cheap to copy (copies share the parsed commands).
class Scenario {
public:
    // Parses scenario text. `fileName` names the scenario in messages. On failure returns
    // nothing and sets `error` to one "FILE:LINE: what is wrong" entry per malformed line.
    static std::optional<Scenario> parse(std::string_view text, std::string fileName,
                                         std::string& error);
    // Reads and parses a scenario file; an unreadable file is reported like a malformed one.
    static std::optional<Scenario> load(const std::filesystem::path& file, std::string& error);

    const std::string& fileName() const;
    // The number of commands (blank lines and comments do not count).
    size_t size() const;

private:
    friend class ScenarioRunner;
    explicit Scenario(std::shared_ptr<const scenario::Script> script)
        : script_(std::move(script)) {}
    std::shared_ptr<const scenario::Script> script_;
};

struct ScenarioSettings {
    // Real seconds per frame stepped by `frames`, `wait` and `call`.
    float frameSeconds = 1.0f / 60.0f;
    // Where `echo` lines go; nullptr drops them. Not owned; must outlive run().
    std::ostream* echo = nullptr;
};

struct ScenarioOutcome {
    bool passed = true;
    // On failure: "FILE:LINE: <the scenario line>\n  actual: <what was found>" for a failed
    // check, "...\n  error: <why>" for a command that could not be carried out.
    std::string failure;
    int line = 0;            // the failing line's number, 0 when the scenario passed
    uint64_t framesRun = 0;  // frames stepped by this run
};

// Builds an engine for a scenario run: the same data folder, scene folder and settings every
// time it is called, and never nullptr. Only one engine exists at a time; the runner destroys
// the old one before it calls this again.
using EngineFactory = std::function<std::unique_ptr<Engine>()>;

// Runs scenarios against an engine. Input held by the scenario (buttons, keys, the pointer)
// stays as the scenario left it.
class ScenarioRunner {
public:
    // Runs against an engine the caller owns, which must outlive the runner. `restart` cannot
    // be carried out on it (the runner cannot build the caller's engine again): it stops the
    // run with an error.
    explicit ScenarioRunner(Engine& engine, ScenarioSettings settings = {});
    // Builds its own engine with `makeEngine` now, and builds it anew for every `restart`.
    explicit ScenarioRunner(EngineFactory makeEngine, ScenarioSettings settings = {});
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    ScenarioOutcome run(const Scenario& scenario);

    // The engine the scenario drives now; a `restart` replaces it, so do not keep the
    // reference across run().
    Engine& engine() { return *engine_; }

private:
    class Execution;
    // Commits the store, destroys the engine and builds it again; false with `error` set when
    // the store could not be saved or the runner does not own its engine.
    bool rebuildEngine(std::string& error);

    EngineFactory makeEngine_;       // empty when the caller owns the engine
    std::unique_ptr<Engine> owned_;  // the engine built by makeEngine_
    Engine* engine_;
    ScenarioSettings settings_;
};

}  // namespace engine
