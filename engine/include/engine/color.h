// Linear RGBA colour, each channel in [0, 1].
#pragma once

#include <optional>
#include <string_view>

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    friend bool operator==(Color, Color) = default;
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // "#RRGGBB" or "#RRGGBBAA" (case-insensitive), or one of the named colours
    // (black, white, red, green, blue, yellow, cyan, magenta, grey/gray, orange). Empty when the
    // text is neither.
    static std::optional<Color> parse(std::string_view text);
};

}  // namespace engine
