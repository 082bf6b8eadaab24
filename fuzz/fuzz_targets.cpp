/*
 * Feeds raw bytes to the engine's loaders and parsers, one function per input format, with a
 * lookup from a target's name to its function. Parsed results are dropped, since a run is judged
 * by whether it crashes. Only the scene target keeps state between inputs, through one shared
 * engine; the others work on locals.
 */
#include "fuzz_targets.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/model.h"
#include "engine/png.h"
#include "engine/scenario.h"
#include "engine/wav.h"
#include "preferences/preferences_format.h"

namespace fuzz {

namespace {

// The view shares the input's bytes and is not null-terminated, so it must not outlive them.
std::string_view text(std::span<const uint8_t> input) {
    return {reinterpret_cast<const char*>(input.data()), input.size()};
}

// One engine for the whole run: building one per input would spend the time on set-up. Its
// store lives in a folder of its own, so fuzzing never touches a player's progress.
engine::Engine& sharedEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "stavroska-fuzz-XXXXXX");
        engine::EngineConfig config;
        // mkdtemp writes the generated name over the X's in `pattern`, which is why the string is
        // not const.
        if (const char* made = mkdtemp(pattern.data())) config.dataDir = made;
        return std::make_unique<engine::Engine>(config);
    }();
    return *engine;
}

}  // namespace

void scene(std::span<const uint8_t> input) {
    engine::Engine& engine = sharedEngine();
    std::string error;
    if (!engine.loadSceneFromText(text(input), "fuzz.json", &error)) return;
    engine.step(1.0f / 60);
    engine.step(1.0f / 60);
}

void store(std::span<const uint8_t> input) { engine::parsePreferences(text(input), "fuzz.txt"); }

void scenario(std::span<const uint8_t> input) {
    std::string error;
    engine::Scenario::parse(text(input), "fuzz.scenario", error);
}

void png(std::span<const uint8_t> input) {
    engine::RgbaImage image;
    std::string error;
    engine::decodePng(input, image, error);
}

void audio(std::span<const uint8_t> input) {
    std::string error;
    engine::decodeSound(input, &error);
}

void model(std::span<const uint8_t> input) {
    std::string error;
    // A refusal with an empty error becomes a trap, which the fuzzer reports like any crash.
    if (!engine::parseModel(input, "input.glb", error) && error.empty())
        __builtin_trap();  // a refusal always says why
}

// The match is exact, and callers must check for null before calling the result.
Target targetNamed(std::string_view name) {
    if (name == "scene") return scene;
    if (name == "store") return store;
    if (name == "scenario") return scenario;
    if (name == "png") return png;
    if (name == "audio") return audio;
    if (name == "model") return model;
    return nullptr;
}

}  // namespace fuzz
