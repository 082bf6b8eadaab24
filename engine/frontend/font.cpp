/*
 * Locates the game's font on disk and turns characters into metrics and pixels through SDL_ttf.
 * The path from findFontFile goes to a FontFace, which opens the file once per pixel size, on
 * demand, through sized(). Open fonts and advances are kept until the face is destroyed, so even a
 * plain query may change its state. Trouble with the file is thrown, while a glyph that cannot be
 * measured or drawn gives a zero advance or an empty bitmap.
 */
#include "font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

constexpr const char* kFontFileName = "wqy-microhei.ttc";

// Keeps the order of the list, which is the search priority: "/a::b:/c" gives /a and /c.
std::vector<std::filesystem::path> splitPathList(std::string_view list) {
    std::vector<std::filesystem::path> dirs;
    while (!list.empty()) {
        std::size_t colon = list.find(':');
        std::string_view entry = list.substr(0, colon);
        // Relative entries are invalid in the XDG lists and would depend on the working folder.
        if (!entry.empty() && entry.front() == '/') dirs.emplace_back(entry);
        // The last entry has to leave here: npos + 1 wraps to 0, so remove_prefix would take
        // nothing off and the loop would not end.
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return dirs;
}

// A missing folder or an error during the walk counts as not found, so the caller goes on to its
// next folder.
std::optional<std::filesystem::path> findUnder(const std::filesystem::path& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
    auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, options, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().filename() == kFontFileName && it->is_regular_file(ec)) return it->path();
    }
    return std::nullopt;
}

// The size fills the upper 32 bits and the code point the lower 32, so no two pairs share a key:
// 'A' (0x41) at 16 pixels gives 0x1000000041.
constexpr uint64_t glyphKey(char32_t codePoint, int pixelSize) {
    return (static_cast<uint64_t>(pixelSize) << 32) | codePoint;
}

}  // namespace

const char* processEnv(const char* name) { return std::getenv(name); }

std::filesystem::path findFontFile(const EnvLookup& env) {
    // An override set to an empty string counts as unset. One that names no regular file throws
    // instead of falling back to the search, so a mistyped path does not go unnoticed.
    if (const char* override = env("STAVROSKA_FONT"); override && *override) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(override, ec))
            throw std::runtime_error(std::string("STAVROSKA_FONT names ") + override +
                                     ", which is not a readable file");
        return override;
    }
    const char* dataDirs = env("XDG_DATA_DIRS");
    std::string list = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    std::ostringstream searched;
    for (const std::filesystem::path& dir : splitPathList(list)) {
        if (auto found = findUnder(dir / "fonts")) return *found;
        searched << ' ' << (dir / "fonts").string();
    }
    throw std::runtime_error(std::string("font ") + kFontFileName + " not found under" +
                             searched.str() +
                             " (install fonts-wqy-microhei or set STAVROSKA_FONT)");
}

FontFace::FontFace(std::filesystem::path file, int faceIndex)
    : file_(std::move(file)), faceIndex_(faceIndex) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    try {
        sized(16);  // opens the file once now, so a bad file is reported here
    } catch (...) {
        // The destructor does not run when a constructor throws, so the TTF_Init above is balanced
        // here.
        TTF_Quit();
        throw;
    }
}

FontFace::~FontFace() {
    // The fonts must be closed before TTF_Quit shuts the library down.
    for (auto& [size, font] : sizes_) TTF_CloseFont(font);
    TTF_Quit();
}

// The returned font belongs to sizes_ and stays open until the destructor; callers must not close
// it.
TTF_Font* FontFace::sized(int pixelSize) {
    auto it = sizes_.find(pixelSize);
    if (it != sizes_.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(file_.c_str(), pixelSize, faceIndex_);
    if (!font)
        throw std::runtime_error("cannot open font " + file_.string() + ": " + TTF_GetError());
    // Light hinting keeps small Chinese glyphs legible without distorting Latin letters.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    sizes_.emplace(pixelSize, font);
    return font;
}

bool FontFace::covers(char32_t codePoint) {
    // Coverage is the same at every size, so this uses the one the constructor already opened.
    return TTF_GlyphIsProvided32(sized(16), codePoint) != 0;
}

std::optional<char32_t> FontFace::firstMissing(std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::size_t start = pos;
        char32_t cp = decodeUtf8(utf8, pos);
        // A real U+FFFD takes three bytes in UTF-8, so a one-byte step marks a malformed byte; the
        // real character goes on to covers().
        if (cp == kReplacementChar && pos - start == 1) return cp;
        if (cp == '\n' || cp == '\r' || cp == '\t') continue;
        if (!covers(cp)) return cp;
    }
    return std::nullopt;
}

float FontFace::advance(char32_t codePoint, int pixelSize) {
    // One lookup both finds and reserves the entry. If the metrics call fails, the 0 stays and is
    // not asked for again.
    auto [it, inserted] = advances_.try_emplace(glyphKey(codePoint, pixelSize), 0.0f);
    if (inserted) {
        int minX, maxX, minY, maxY, advance = 0;
        if (TTF_GlyphMetrics32(sized(pixelSize), codePoint, &minX, &maxX, &minY, &maxY, &advance) ==
            0)
            it->second = static_cast<float>(advance);
    }
    return it->second;
}

float FontFace::lineHeight(int pixelSize) {
    return static_cast<float>(TTF_FontLineSkip(sized(pixelSize)));
}

float FontFace::ascent(int pixelSize) {
    return static_cast<float>(TTF_FontAscent(sized(pixelSize)));
}

GlyphBitmap FontFace::rasterize(char32_t codePoint, int pixelSize) {
    TTF_Font* font = sized(pixelSize);
    GlyphBitmap bitmap;
    int minX = 0, maxX, minY, maxY, advance;
    if (TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return bitmap;
    SDL_Surface* surface =
        TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255});
    if (!surface) return bitmap;
    // SDL_ttf draws the glyph with its pen origin at x = max(0, -minX) and its baseline at
    // y = ascent; the rest of the surface is empty margin, cropped away here.
    const int originX = minX < 0 ? -minX : 0, baseline = TTF_FontAscent(font);
    SDL_LockSurface(surface);
    auto alpha = [&](int x, int y) {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        // Blended surfaces are 32-bit ARGB, so the top byte is the alpha, which serves as coverage
        // because the glyph is drawn in white.
        return static_cast<uint8_t>(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
    };
    // The box starts inside out, so the first inked pixel sets all four edges; x1 still at -1
    // afterwards means no ink, and the bitmap stays empty.
    int x0 = surface->w, x1 = -1, y0 = surface->h, y1 = -1;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 >= 0) {
        bitmap.width = x1 - x0 + 1;
        bitmap.height = y1 - y0 + 1;
        // With minX = -2 the pen is at x = 2, so ink starting in column 0 gives left = -2. With a
        // baseline of 15, ink starting in row 4 gives top = -11.
        bitmap.left = x0 - originX;
        bitmap.top = y0 - baseline;
        bitmap.coverage.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
        for (int y = 0; y < bitmap.height; ++y)
            for (int x = 0; x < bitmap.width; ++x)
                bitmap.coverage[static_cast<std::size_t>(y) * bitmap.width + x] =
                    alpha(x0 + x, y0 + y);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return bitmap;
}

}  // namespace engine
