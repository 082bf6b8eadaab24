// Lays out UTF-8 text, plain or with colour tags, into glyph positions inside a box.
//
// Lines break at '\n' and, when wrapping, after spaces or between Chinese characters (which have
// no spaces); a word longer than the box is split where it overflows. The layout only needs
// glyph advances and line metrics, so it runs without a font file in tests.
#pragma once

#include <string_view>
#include <vector>

#include "engine/render_list.h"
#include "engine/rich_text.h"

namespace engine {

// Font measurements at a whole pixel size (the em size, as a font size is usually given).
class GlyphMetrics {
public:
    virtual ~GlyphMetrics() = default;
    virtual float advance(char32_t codePoint, int pixelSize) = 0;
    virtual float lineHeight(int pixelSize) = 0;  // baseline to baseline
    virtual float ascent(int pixelSize) = 0;      // line top to baseline
};

// The whole pixel size used for a requested font size.
int fontPixelSize(float fontSize);

struct LaidGlyph {
    char32_t codePoint;
    Vec2 pen;  // where the glyph's origin sits on the baseline, in canvas pixels
    Color color;
};

struct TextStyle {
    Rect box;
    float fontSize = 20;
    Color color;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;
    bool richText = true;
};

// Keeps its buffers between calls, so laying out a changing label every frame does not allocate.
class TextLayouter {
public:
    // Lays out `utf8`; the result stays valid until the next call. Spaces and line breaks
    // produce no glyphs.
    const std::vector<LaidGlyph>& layout(std::string_view utf8, const TextStyle& style,
                                         GlyphMetrics& metrics);
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // The width of the longest line of the last layout, in canvas pixels.
    float widestLine() const;

private:
    struct Char {
        char32_t codePoint;
        Color color;
        float advance;
    };
    struct Line {
        std::size_t begin, end;  // range in chars_
        float width;
    };
    void breakLines(float maxWidth, bool wrap);

    std::vector<RichTextRun> runs_;
    std::vector<Char> chars_;
    std::vector<Line> lines_;
    std::vector<LaidGlyph> glyphs_;
};

}  // namespace engine
