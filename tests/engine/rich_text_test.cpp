/*
 * Checks the splitting of colour-tagged text into runs and the decoding of UTF-8 bytes into code
 * points. Tables of named cases drive the parameterised tests, while separate tests cover alpha
 * and random input. Both functions accept malformed input: a tag that does not parse or has no
 * partner stays as visible text, and a bad byte becomes the replacement character. Runs point into
 * the source string, so that string must outlive them.
 */
#include "engine/rich_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace engine {
namespace {

const Color kBase = rgba8(10, 20, 30);
const Color kRed = rgba8(255, 0, 0);
const Color kBlue = rgba8(0, 0, 255);
const Color kGreen = rgba8(0, 255, 0);

// Owns its text, unlike the parsed runs, which are views into the input.
struct ExpectedRun {
    std::string text;
    Color color;
};

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct RichCase {
    const char* name;
    std::string input;
    std::vector<ExpectedRun> runs;
};

class RichTextCases : public testing::TestWithParam<RichCase> {};

TEST_P(RichTextCases, SplitsIntoColouredRuns) {
    const RichCase& c = GetParam();
    std::vector<RichTextRun> runs = parseRichText(c.input, kBase);
    // Stops here on a mismatch, since the loop indexes both vectors by the same i.
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, c.runs[i].text) << "run " << i;
        EXPECT_EQ(runs[i].color, c.runs[i].color) << "run " << i;
    }
}

// A closing tag pairs with the nearest open one. In OuterUnclosed the blue tag takes the only
// close, so x is blue and the red tag is left as literal text in the base colour. An opener with
// an invalid colour does not count as open, which leaves its closing tag literal too, as in
// ShortHex. Neighbouring runs of equal colour are not merged: EmptyTagPair yields a and b
// separately.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextCases,
    testing::Values(
        RichCase{"Plain", "Money: 25", {{"Money: 25", kBase}}},
        RichCase{"Named",
                 "<color=red>Denied</color> at the desk",
                 {{"Denied", kRed}, {" at the desk", kBase}}},
        RichCase{"HexAnyCase", "<color=#00Ff00>ok</color>", {{"ok", kGreen}}},
        RichCase{"TagNameAnyCase", "<COLOR=Red>x</Color>", {{"x", kRed}}},
        RichCase{"QuotedValue", "<color=\"#0000ff\">x</color>", {{"x", kBlue}}},
        RichCase{"Nested",
                 "<color=#00ff00>a<color=blue>b</color>c</color>d",
                 {{"a", kGreen}, {"b", kBlue}, {"c", kGreen}, {"d", kBase}}},
        RichCase{"MultiByteInside", "<color=red>中文</color>Жж", {{"中文", kRed}, {"Жж", kBase}}},
        RichCase{"EmptyTagPair", "a<color=red></color>b", {{"a", kBase}, {"b", kBase}}},
        RichCase{"UnmatchedClose", "a</color>b", {{"a</color>b", kBase}}},
        RichCase{"UnclosedOpen", "<color=red>abc", {{"<color=red>abc", kBase}}},
        RichCase{"ExtraClose", "<color=red>a</color></color>", {{"a", kRed}, {"</color>", kBase}}},
        RichCase{"OuterUnclosed",
                 "<color=red><color=blue>x</color>",
                 {{"<color=red>", kBase}, {"x", kBlue}}},
        RichCase{"ShortHex", "<color=#12345>x</color>", {{"<color=#12345>x</color>", kBase}}},
        RichCase{"BadHexDigit", "<color=#12345G>x</color>", {{"<color=#12345G>x</color>", kBase}}},
        RichCase{"UnknownName", "<color=sparkly>x</color>", {{"<color=sparkly>x</color>", kBase}}},
        RichCase{"Truncated", "<color=red", {{"<color=red", kBase}}},
        RichCase{"AngleInsideValue", "<color=re<d>x", {{"<color=re<d>x", kBase}}},
        RichCase{"LoneAngle", "1 < 2 <", {{"1 < 2 <", kBase}}},
        RichCase{"OtherTagsStay", "<b>x</b>", {{"<b>x</b>", kBase}}}),
    [](const testing::TestParamInfo<RichCase>& info) { return std::string(info.param.name); });

TEST(RichText, TagAlphaIsScaledByTheBaseAlpha) {
    std::vector<RichTextRun> runs =
        parseRichText("<color=#ff000080>x</color>y", kBase.withAlpha(0.5f));
    ASSERT_EQ(runs.size(), 2u);
    // The tag's alpha 0x80 is 128 / 255, about 0.502, and the base's 0.5 brings it to about 0.251.
    // Untagged text keeps 0.5, and the colour channels are not scaled.
    EXPECT_FLOAT_EQ(runs[0].color.a, (128 / 255.0f) * 0.5f);
    EXPECT_FLOAT_EQ(runs[1].color.a, 0.5f);
    EXPECT_FLOAT_EQ(runs[0].color.r, 1.0f);
}

TEST(RichText, RandomTagSoupStaysInsideTheSource) {
    const char* pieces[] = {"<color=red>", "</color>", "<color=#12>", "<color=#ff00ff80>", "<", ">",
                            "x",           "中",       "\xE4",        "<color=",           " "};
    // A fixed seed repeats the same strings on every run, so a failure can be reproduced.
    std::mt19937 rng(7);
    // Reused across rounds, so a run left over from an earlier string would show up as a stray
    // pointer or a wrong total.
    std::vector<RichTextRun> runs;
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        int count = static_cast<int>(rng() % 12);
        for (int i = 0; i < count; ++i) text += pieces[rng() % std::size(pieces)];
        parseRichText(text, kBase, runs);
        std::size_t total = 0;
        for (const RichTextRun& run : runs) {
            // Comparing addresses proves that each run is a view within the source and not a copy
            // or an overrun.
            ASSERT_GE(run.text.data(), text.data());
            ASSERT_LE(run.text.data() + run.text.size(), text.data() + text.size());
            total += run.text.size();
        }
        // Without an opening angle there can be no tag, so the runs must cover every byte.
        // Otherwise the total may be smaller, because recognised tags are dropped.
        if (text.find('<') == std::string::npos) {
            EXPECT_EQ(total, text.size());
        }
    }
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::vector<char32_t> codePoints;
};

class Utf8Cases : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Cases, Decodes) {
    const Utf8Case& c = GetParam();
    std::vector<char32_t> decoded;
    // decodeUtf8 moves pos forward itself; it must consume at least one byte even on bad input, or
    // this loop would never end.
    for (std::size_t pos = 0; pos < c.bytes.size();) decoded.push_back(decodeUtf8(c.bytes, pos));
    EXPECT_EQ(decoded, c.codePoints);
}

constexpr char32_t R = kReplacementChar;

// Malformed input gives one replacement per bad byte, and decoding resumes at the next one: in
// BrokenMiddle the z survives between two replacements. Sequences of the right shape but a
// forbidden value are refused as well: C0 80 is an overlong zero, ED A0 80 would be the surrogate
// D800, and F4 90 80 80 would be 0x110000, just past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Cases,
    testing::Values(Utf8Case{"Ascii", "Ab", {U'A', U'b'}},
                    Utf8Case{"Cyrillic", "Жё", {0x416, 0x451}},
                    Utf8Case{"Turkish", "ğış", {0x11F, 0x131, 0x15F}},
                    Utf8Case{"Chinese", "中文", {0x4E2D, 0x6587}},
                    Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", {0x1F600}},
                    Utf8Case{"TruncatedAtEnd", "a\xE4\xB8", {U'a', R, R}},
                    Utf8Case{"LoneContinuation", "\x80z", {R, U'z'}},
                    Utf8Case{"BrokenMiddle", "\xE4z\xAD", {R, U'z', R}},
                    Utf8Case{"Overlong", "\xC0\x80", {R, R}},
                    Utf8Case{"Surrogate", "\xED\xA0\x80", {R, R, R}},
                    Utf8Case{"BeyondUnicode", "\xF4\x90\x80\x80", {R, R, R, R}},
                    Utf8Case{"InvalidLead", "\xFF", {R}}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
