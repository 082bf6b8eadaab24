// What each fuzz target does with one input. The libFuzzer programs under fuzz/ call these, and
// so does the ordinary test suite, which replays every input kept under fuzz/regressions/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace fuzz {

// Scene-file text built into a scene (when it loads) and stepped two frames.
void scene(std::span<const uint8_t> input);
// The preferences file's text parsed.
void store(std::span<const uint8_t> input);
// Scenario text parsed.
void scenario(std::span<const uint8_t> input);
// A PNG decoded.
void png(std::span<const uint8_t> input);
// A sound file decoded.
void audio(std::span<const uint8_t> input);
// A glTF model parsed (binary or text).
void model(std::span<const uint8_t> input);

// The target of a given name ("scene", "store", ...), or null.
using Target = void (*)(std::span<const uint8_t>);
Target targetNamed(std::string_view name);

}  // namespace fuzz
