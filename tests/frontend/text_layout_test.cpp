/*
 * Checks where laid-out text breaks, how its lines sit in their box and what colour tags do, using
 * a made-up font with fixed sizes. Each test fills in a TextStyle, hands it to a TextLayouter with
 * those metrics and looks at the glyphs or the line count. As every character is 10 wide, a box
 * width reads as characters per line: 30 holds three.
 */
#if STAVROSKA_HAS_FRONTEND
#include "engine/frontend/text_layout.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Every character 10 pixels wide at any size, lines 20 apart with the baseline 15 down.
class MonoMetrics : public GlyphMetrics {
public:
    float advance(char32_t, int) override { return 10; }
    float lineHeight(int) override { return 20; }
    float ascent(int) override { return 15; }
};

// The laid-out text as lines of characters, to compare breaks at a glance.
std::vector<std::u32string> linesOf(const std::vector<LaidGlyph>& glyphs) {
    std::vector<std::u32string> lines;
    float baseline = -1;
    for (const LaidGlyph& g : glyphs) {
        // A change of baseline starts a new line; -1 is a start value that no line here has.
        // Spaces and blank lines have no glyphs, so they leave no trace in the result.
        if (g.pen.y != baseline) lines.emplace_back(), baseline = g.pen.y;
        lines.back() += g.codePoint;
    }
    return lines;
}

struct BreakCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::string text;
    float width;
    std::vector<std::u32string> lines;
};

class LineBreaks : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaks, BreakWhereAReaderExpects) {
    const BreakCase& c = GetParam();
    MonoMetrics metrics;
    TextLayouter layouter;
    TextStyle style;
    style.box = {0, 0, c.width, 200};
    EXPECT_EQ(linesOf(layouter.layout(c.text, style, metrics)), c.lines);
}

// In TrailingSpaceMayOverhang the letters abcd fill all 40 pixels and the space would end at 50,
// yet the word stays whole. In TagsTakeNoRoom, def would end at 70 in a box of 50, so it moves
// down.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreaks,
    testing::Values(
        BreakCase{"FitsOnOneLine", "ab cd", 100, {U"abcd"}},
        BreakCase{"AtTheSpace", "abc def", 50, {U"abc", U"def"}},
        BreakCase{"TrailingSpaceMayOverhang", "abcd efg", 40, {U"abcd", U"efg"}},
        BreakCase{"LongWordIsSplit", "abcdefgh", 30, {U"abc", U"def", U"gh"}},
        BreakCase{"NewlinesKept", "a\nb\n\nc", 100, {U"a", U"b", U"c"}},
        BreakCase{
            "ChineseBreaksBetweenCharacters", "终于这封信我们", 30, {U"终于这", U"封信我", U"们"}},
        BreakCase{"MixedScripts", "Denied 拒绝入境", 70, {U"Denied", U"拒绝入境"}},
        BreakCase{"TagsTakeNoRoom", "<color=red>abc</color> def", 50, {U"abc", U"def"}}),
    [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST(TextLayout, AlignsLinesWithinTheBox) {
    MonoMetrics metrics;
    TextLayouter layouter;
    TextStyle style;
    style.box = {100, 50, 80, 100};
    // The box spans x 100 to 180 and y 50 to 150, and the two lines are 40 high. Centred, abc
    // starts at 100 + (80 - 30) / 2 = 125. In the middle, the first baseline is 50 + (100 - 40) /
    // 2 + 15 = 95.
    struct Case {
        HAlign h;
        VAlign v;
        float firstX, firstBaseline;
    } cases[] = {
        {HAlign::Left, VAlign::Top, 100, 65},
        // "abc " is three wide for alignment: the space at the break does not count.
        {HAlign::Center, VAlign::Middle, 125, 95},
        {HAlign::Right, VAlign::Bottom, 150, 125},
    };
    for (const Case& c : cases) {
        style.hAlign = c.h;
        style.vAlign = c.v;
        const auto& glyphs = layouter.layout("abc defghi", style, metrics);
        ASSERT_EQ(layouter.lineCount(), 2);
        EXPECT_FLOAT_EQ(glyphs.front().pen.x, c.firstX);
        EXPECT_FLOAT_EQ(glyphs.front().pen.y, c.firstBaseline);
        EXPECT_FLOAT_EQ(glyphs.back().pen.y, c.firstBaseline + 20);
    }
}

TEST(TextLayout, ColourTagsColourTheirGlyphsOnlyWhenRichTextIsOn) {
    MonoMetrics metrics;
    TextLayouter layouter;
    TextStyle style;
    style.box = {0, 0, 500, 100};
    style.color = rgba8(255, 255, 255);
    const auto& rich = layouter.layout("a<color=red>b</color>", style, metrics);
    ASSERT_EQ(rich.size(), 2u);
    EXPECT_EQ(rich[0].color, style.color);
    EXPECT_EQ(rich[1].color, rgba8(255, 0, 0));
    style.richText = false;
    // With rich text off the tags are ordinary characters: 1 + 11 + 1 + 8 = 21 glyphs.
    EXPECT_EQ(layouter.layout("a<color=red>b</color>", style, metrics).size(), 21u);
}

TEST(TextLayout, NoWrapKeepsOneLineAndEmptyTextHasNoGlyphs) {
    MonoMetrics metrics;
    TextLayouter layouter;
    TextStyle style;
    style.box = {0, 0, 20, 100};
    style.wrap = false;
    // The text is 70 wide in a box of 20 and still stays on one line.
    layouter.layout("abc def", style, metrics);
    EXPECT_EQ(layouter.lineCount(), 1);
    EXPECT_TRUE(layouter.layout("", style, metrics).empty());
    style.wrap = true;
    style.box.width = 0;  // an unsized box does not wrap every character onto its own line
    layouter.layout("abc", style, metrics);
    EXPECT_EQ(layouter.lineCount(), 1);
}

}  // namespace
}  // namespace engine
#endif
