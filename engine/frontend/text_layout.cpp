/*
 * Decodes text into measured, coloured characters, breaks them into lines, then gives each visible
 * character a pen position. layout() fills runs_, chars_, lines_ and glyphs_ in that order, each
 * step reading what earlier ones left, and breakLines() stores index ranges into chars_ rather
 * than copies. widestLine() reads the lines of the last layout(), so a caller can measure and lay
 * out again at a smaller size.
 */
#include "text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Chinese, Japanese and Korean scripts and their punctuation: a line may break on either side.
bool isIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

}  // namespace

int fontPixelSize(float fontSize) {
    // A request of 0 gives 4, the smallest size; 20.5 rounds to 21.
    return static_cast<int>(std::lround(clamp(fontSize, 4.0f, 256.0f)));
}

void TextLayouter::breakLines(float maxWidth, bool wrap) {
    lines_.clear();
    std::size_t begin = 0;
    float width = 0;
    // The last place the current line may end: the chars before it stay, the ones after move on.
    std::size_t breakAt = 0;
    // Spaces at the end of a line are left out, so they cannot shift centred or right-aligned
    // text. With advances of 10, "ab" and two spaces add up to 40, less 20 trailing: 20.
    auto trimmedWidth = [&](std::size_t from, std::size_t to) {
        float w = 0, trailing = 0;
        for (std::size_t i = from; i < to; ++i) {
            w += chars_[i].advance;
            trailing = isSpace(chars_[i].codePoint) ? trailing + chars_[i].advance : 0;
        }
        return w - trailing;
    };
    for (std::size_t i = 0; i < chars_.size(); ++i) {
        const Char& c = chars_[i];
        if (c.codePoint == '\n') {
            lines_.push_back({begin, i, trimmedWidth(begin, i)});
            begin = i + 1, width = 0, breakAt = 0;
            continue;
        }
        // A space may hang past the edge without starting a line, and i > begin keeps a wrapped
        // line from being empty in a very narrow box. With advances of 10 and a limit of 35, "ab
        // cd" overflows at c: the line ends at index 3 with width 20, and c opens the next.
        if (wrap && maxWidth > 0 && i > begin && !isSpace(c.codePoint) &&
            width + c.advance > maxWidth) {
            std::size_t end = breakAt > begin ? breakAt : i;
            lines_.push_back({begin, end, trimmedWidth(begin, end)});
            begin = end;
            while (begin < i && isSpace(chars_[begin].codePoint)) ++begin;
            width = 0;
            for (std::size_t k = begin; k < i; ++k) width += chars_[k].advance;
            breakAt = 0;
        }
        width += c.advance;
        bool nextIsIdeographic = i + 1 < chars_.size() && isIdeographic(chars_[i + 1].codePoint);
        if (isSpace(c.codePoint) || isIdeographic(c.codePoint) || nextIsIdeographic)
            breakAt = i + 1;
    }
    // This also runs for empty text, so there is at least one line; a final '\n' leaves an empty
    // last line that adds to the height.
    lines_.push_back({begin, chars_.size(), trimmedWidth(begin, chars_.size())});
}

float TextLayouter::widestLine() const {
    float widest = 0;
    for (const Line& line : lines_) widest = std::max(widest, line.width);
    return widest;
}

const std::vector<LaidGlyph>& TextLayouter::layout(std::string_view utf8, const TextStyle& style,
                                                   GlyphMetrics& metrics) {
    const int px = fontPixelSize(style.fontSize);
    if (style.richText)
        parseRichText(utf8, style.color, runs_);
    else
        runs_.assign(1, {utf8, style.color});

    chars_.clear();
    for (const RichTextRun& run : runs_)
        for (std::size_t pos = 0; pos < run.text.size();) {
            char32_t cp = decodeUtf8(run.text, pos);
            if (cp == '\r') continue;
            float advance = cp == '\n' ? 0 : metrics.advance(cp, px);
            chars_.push_back({cp, run.color, advance});
        }
    breakLines(style.box.width, style.wrap);

    const float lineHeight = metrics.lineHeight(px);
    const float ascent = metrics.ascent(px);
    const float textHeight = lineHeight * static_cast<float>(lines_.size());
    float top = style.box.y;
    if (style.vAlign == VAlign::Middle) top += (style.box.height - textHeight) * 0.5f;
    if (style.vAlign == VAlign::Bottom) top += style.box.height - textHeight;

    glyphs_.clear();
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        float x = style.box.x;
        if (style.hAlign == HAlign::Center) x += (style.box.width - line.width) * 0.5f;
        if (style.hAlign == HAlign::Right) x += style.box.width - line.width;
        // Whole pixels keep glyph edges crisp in the low-resolution target.
        x = std::round(x);
        // Rounding the full sum keeps errors from adding up: with a line height of 23.4 and a
        // whole top and ascent, the third baseline is 47 below the first, not 46.
        float baseline = std::round(top + lineHeight * static_cast<float>(l) + ascent);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Char& c = chars_[i];
            if (!isSpace(c.codePoint)) glyphs_.push_back({c.codePoint, {x, baseline}, c.color});
            x += c.advance;
        }
    }
    return glyphs_;
}

}  // namespace engine
