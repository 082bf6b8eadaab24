/*
 * Checks how the font file is located and what the loaded font can do. The search tests build a
 * throwaway directory tree and hand findFontFile a lookup backed by a map, so the real environment
 * has no part in them. The glyph tests instead share one FontFace, loaded from the installed font
 * before the first of them and freed after the last. A final test feeds the loader a file that is
 * no font and expects an exception naming it.
 */
#if STAVROSKA_HAS_FRONTEND
#include "engine/frontend/font.h"

#include <gtest/gtest.h>

#include "test_support.h"

#include <fstream>
#include <map>

namespace engine {
namespace {

class FontSearch : public testing::Test {
protected:
    void SetUp() override {
        // Clears anything left at the path before creating it, so each test starts from an empty
        // tree and finds only the fonts it places.
        root_ = test::uniqueTempPath("font_search");
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path place(const std::string& relative) {
        std::filesystem::path p = root_ / relative;
        std::filesystem::create_directories(p.parent_path());
        // The content is no real font, which is enough here because the search is expected to
        // return a path without parsing the file. The temporary stream closes at the end of the
        // statement, so the file is complete before find() runs.
        std::ofstream(p) << "font";
        return p;
    }
    std::filesystem::path find() {
        // Answers as getenv would, with null for an unset name. The pointer refers to the string
        // inside env_, so it holds only while that entry is unchanged.
        return findFontFile([this](const char* name) -> const char* {
            auto it = env_.find(name);
            return it == env_.end() ? nullptr : it->second.c_str();
        });
    }
    std::filesystem::path root_;
    std::map<std::string, std::string> env_;
};

// The first search must pass over a relative entry and a directory that does not exist yet to
// reach the nested file in second. Once first holds a font too, it wins by its place in the list.
TEST_F(FontSearch, SearchesFontsUnderEachDataDirInOrder) {
    place("second/fonts/truetype/wqy/wqy-microhei.ttc");
    env_["XDG_DATA_DIRS"] =
        "relative/dir:" + (root_ / "first").string() + ":" + (root_ / "second").string();
    EXPECT_EQ(find(), root_ / "second/fonts/truetype/wqy/wqy-microhei.ttc");
    std::filesystem::path earlier = place("first/fonts/wqy-microhei.ttc");
    EXPECT_EQ(find(), earlier);
}

TEST_F(FontSearch, TheOverrideWinsAndMustExist) {
    place("share/fonts/wqy-microhei.ttc");
    env_["XDG_DATA_DIRS"] = (root_ / "share").string();
    std::filesystem::path mine = place("mine.ttf");
    env_["STAVROSKA_FONT"] = mine.string();
    EXPECT_EQ(find(), mine);
    // The font under share is still there to be found, so only an exception shows that the missing
    // override was not quietly replaced.
    env_["STAVROSKA_FONT"] = (root_ / "gone.ttf").string();
    try {
        find();
        FAIL() << "a missing override must not fall back silently";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("gone.ttf"), std::string::npos) << e.what();
    }
}

TEST_F(FontSearch, NotFoundNamesThePlacesSearched) {
    // Neither directory is created, so the search must fail, and its message must name the fonts
    // folder under both.
    env_["XDG_DATA_DIRS"] = (root_ / "a").string() + ":" + (root_ / "b").string();
    try {
        find();
        FAIL();
    } catch (const std::runtime_error& e) {
        std::string message = e.what();
        EXPECT_NE(message.find((root_ / "a/fonts").string()), std::string::npos) << message;
        EXPECT_NE(message.find((root_ / "b/fonts").string()), std::string::npos) << message;
    }
}

// The installed game font; found the way the game finds it.
class GameFont : public testing::Test {
protected:
    // Runs once for the whole suite, so the font is parsed a single time. The tests share the
    // pointer.
    static void SetUpTestSuite() { font_ = new FontFace(findFontFile()); }
    static void TearDownTestSuite() { delete font_; }
    static FontFace* font_;
};
FontFace* GameFont::font_ = nullptr;

// The loose letters at the ends of the lines, such as ğĞıİşŞ, do not occur in the sentences before
// them, so each adds characters to the check.
TEST_F(GameFont, CoversEveryLanguageOfTheGame) {
    const char* texts[] = {
        "In the end, we have waited for this letter for days.",
        "终于，这封信我们已经等了好几天了。载入中...",
        "В конце концов, мы ждали этого письма несколько дней. Ёё",
        "Al final, hemos esperado esta carta por días. ¿ñ¡",
        "Am Ende haben wir tagelang auf diesen Brief gewartet. ÄÖÜß",
        "No final, esperamos por esta carta por dias. Carregando... ãõçê",
        "En fin de compte, nous attendons cette lettre depuis des jours. œàèç",
        "Sonunda, bu mektubu günlerce bekledik. Yükleniyor... ğĞıİşŞ",
    };
    for (const char* text : texts) {
        std::optional<char32_t> missing = font_->firstMissing(text);
        EXPECT_FALSE(missing.has_value())
            << text << ": U+" << std::hex << static_cast<uint32_t>(missing.value_or(0));
    }
}

TEST_F(GameFont, ReportsWhatItLacks) {
    EXPECT_TRUE(font_->covers(U'中'));
    EXPECT_FALSE(font_->covers(0x1F600));  // an emoji: not in this font
    // The four bytes decode to 0x1F600: 0x1F << 12 plus 0x18 << 6. Below, E4 announces a
    // three-byte character but a space follows, so the replacement character is reported. Newline
    // and tab do not count as missing.
    EXPECT_EQ(font_->firstMissing("ok \xF0\x9F\x98\x80 ok"), char32_t{0x1F600});
    EXPECT_EQ(font_->firstMissing("ok \xE4 ok"), kReplacementChar);  // a broken byte is not text
    EXPECT_EQ(font_->firstMissing("line\nbreak\ttab"), std::nullopt);
}

TEST_F(GameFont, RasterisesGlyphsAroundTheBaseline) {
    // The top is measured downwards from the baseline, so negative is above it and top plus height
    // is the bottom edge. For A that edge may be off by one pixel.
    GlyphBitmap a = font_->rasterize(U'A', 32);
    ASSERT_GT(a.width, 10);
    EXPECT_LT(a.top, 0);                  // above the baseline
    EXPECT_NEAR(a.top + a.height, 0, 1);  // sits on it
    GlyphBitmap j = font_->rasterize(U'j', 32);
    EXPECT_GT(j.top + j.height, 4);                  // the descender goes below
    EXPECT_EQ(font_->rasterize(U' ', 32).width, 0);  // nothing to draw
    EXPECT_GT(font_->advance(U' ', 32), 0);          // but it still moves the pen
    EXPECT_GT(font_->lineHeight(32), font_->ascent(32));
}

TEST(FontFaceFile, ABadFileIsReportedByName) {
    std::filesystem::path bad = test::uniqueTempPath("not_a_font.ttf");
    std::ofstream(bad) << "this is not a font";
    try {
        FontFace font(bad);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("not_a_font.ttf"), std::string::npos) << e.what();
    }
    // Done after the try block, when the FontFace attempt and the stream that wrote the file are
    // both gone.
    std::filesystem::remove(bad);
}

}  // namespace
}  // namespace engine
#endif
