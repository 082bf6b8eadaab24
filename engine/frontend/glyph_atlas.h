// Rasterised glyphs kept in one single-channel texture, so that text which changes every frame
// (a money counter) only draws quads from glyphs it already has.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "font.h"
#include "gl.h"

namespace engine {

// Places rectangles row by row ("shelves") in a fixed area. Glyphs of one size are of similar
// height, so shelves waste little; when the area is full everything is dropped at once.
class ShelfPacker {
public:
    ShelfPacker(int width, int height) : width_(width), height_(height) {}
    // Finds room for a w x h rectangle; false when there is none left.
    bool place(int w, int h, int& x, int& y);
    void reset() { shelfX_ = shelfY_ = shelfHeight_ = 0; }

private:
    int width_, height_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

class GlyphAtlas {
public:
    struct Glyph {
        float u0, v0, u1, v1;  // texture coordinates
        float left, top;       // offset of the bitmap from pen and baseline, pixels
        float width, height;   // 0 for blank glyphs
    };

    // Creates the texture; needs a current GL context for its whole life. `font` must outlive it.
    explicit GlyphAtlas(FontFace& font, int size = 1024);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph, rasterised and uploaded on first use. Returns nullptr when the atlas is full:
    // the caller draws what it has batched with the current contents, calls clear() and asks again.
    const Glyph* find(char32_t codePoint, int pixelSize);
    void clear();

    GLuint texture() const { return texture_; }
    int size() const { return size_; }
    std::size_t glyphCount() const { return glyphs_.size(); }

private:
    FontFace& font_;
    int size_;
    GLuint texture_ = 0;
    ShelfPacker packer_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
};

}  // namespace engine
