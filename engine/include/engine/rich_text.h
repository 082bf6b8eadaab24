// Colour tags in UI text, and the UTF-8 decoding that text layout and font checks share.
//
// Tags: <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name> (quotes around the value are allowed),
// closed by </color>; they nest. A tag that is malformed, or that has no partner (an opening tag
// never closed, a closing tag with nothing open), is not a tag: it stays in the text as written.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/render_list.h"

namespace engine {

struct RichTextRun {
    std::string_view text;  // a piece of the parsed string: valid as long as that string is
    Color color;
};

// Splits `text` into runs of one colour each, in order, without the tags. Text outside any tag
// has `base`; a tag's colour replaces the RGB and its alpha is multiplied by base.a, so a fading
// label fades its coloured parts too. `runs` is cleared first and can be reused across calls.
void parseRichText(std::string_view text, Color base, std::vector<RichTextRun>& runs);
std::vector<RichTextRun> parseRichText(std::string_view text, Color base);

// The value of a colour tag: what Color::parse reads ("#RRGGBB", "#RRGGBBAA", "red" ...) plus
// the further names of UI markup ("lime", "navy", "purple" ...), in any letter case. Returns
// nothing for anything else.
std::optional<Color> parseColorValue(std::string_view value);

// Decodes the UTF-8 sequence starting at `pos` and moves `pos` past it. A malformed or truncated
// sequence, an overlong form or a surrogate yields U+FFFD and moves on by one byte, so a broken
// string is shown with replacement marks instead of stopping the text.
// Precondition: pos < text.size().
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

inline constexpr char32_t kReplacementChar = 0xFFFD;

}  // namespace engine
