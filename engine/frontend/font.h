// The game's one font: finding its file, telling which characters it has, and rasterising them.
//
// WenQuanYi Micro Hei covers all eight of the game's languages (Latin with Turkish and
// Portuguese letters, Cyrillic, Simplified Chinese) in one file, so no fallback font is needed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text_layout.h"

struct _TTF_Font;

namespace engine {

// Reads an environment variable; returns nullptr when it is unset. Tests pass their own.
using EnvLookup = std::function<const char*(const char*)>;
const char* processEnv(const char* name);

// The font file: $STAVROSKA_FONT when set, otherwise the first wqy-microhei.ttc found anywhere
// under fonts/ in the directories of $XDG_DATA_DIRS (default /usr/local/share:/usr/share).
// Throws std::runtime_error naming the override or the places searched when there is none.
std::filesystem::path findFontFile(const EnvLookup& env = processEnv);

// 8-bit coverage of one glyph, cropped to its inked pixels.
struct GlyphBitmap {
    int width = 0, height = 0;  // 0 for blank glyphs such as a space
    int left = 0;               // from the pen position to the bitmap's left edge, pixels
    int top = 0;                // from the baseline to the bitmap's top edge (negative is above)
    std::vector<uint8_t> coverage;  // width * height, top row first
};

// One font file opened at the pixel sizes asked for. Works without a display (only SDL_ttf).
class FontFace : public GlyphMetrics {
public:
    // Throws std::runtime_error naming the file when it cannot be opened as a font.
    explicit FontFace(std::filesystem::path file, int faceIndex = 0);
    ~FontFace() override;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::filesystem::path& file() const { return file_; }

    // Whether the font has a real glyph (not the missing-glyph box) for the code point.
    bool covers(char32_t codePoint);
    // The first character of `utf8` the font lacks, if any. Line breaks and tabs are skipped;
    // a malformed byte counts as missing (as U+FFFD would not show what was meant).
    std::optional<char32_t> firstMissing(std::string_view utf8);

    float advance(char32_t codePoint, int pixelSize) override;
    float lineHeight(int pixelSize) override;
    float ascent(int pixelSize) override;

    GlyphBitmap rasterize(char32_t codePoint, int pixelSize);

private:
    _TTF_Font* sized(int pixelSize);

    std::filesystem::path file_;
    int faceIndex_;
    std::unordered_map<int, _TTF_Font*> sizes_;
    // SDL_ttf keeps only a small glyph cache, which Chinese text overruns; advances are asked
    // for on every layout, so they are remembered here.
    std::unordered_map<uint64_t, float> advances_;
};

}  // namespace engine
