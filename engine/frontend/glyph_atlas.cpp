/*
 * Caches rasterised glyphs in one texture and hands out their texture coordinates and pixel
 * metrics. A lookup that misses rasterises the glyph, asks the shelf packer for a padded place,
 * uploads the bitmap there and remembers the result. The map, the packer and the texture describe
 * the same contents, so clear() resets all three together.
 */
#include "glyph_atlas.h"

#include <algorithm>

namespace engine {

namespace {
// Empty texels around each glyph, so linear filtering never picks up a neighbour.
constexpr int kPadding = 1;
}  // namespace

// Fills the current shelf from left to right. In a 1024 wide area with shelfX_ at 1010, a
// rectangle 20 wide starts a new shelf at x 0. One larger than the whole area fails even right
// after reset().
bool ShelfPacker::place(int w, int h, int& x, int& y) {
    if (w > width_ || h > height_) return false;
    if (shelfX_ + w > width_) {  // start a new shelf below the current one
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > height_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    // The tallest rectangle sets how far down the next shelf starts.
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

GlyphAtlas::GlyphAtlas(FontFace& font, int size) : font_(font), size_(size), packer_(size, size) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter needs mipmaps, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    clear();
}

GlyphAtlas::~GlyphAtlas() { glDeleteTextures(1, &texture_); }

void GlyphAtlas::clear() {
    glyphs_.clear();
    packer_.reset();
    // Zero the texture so padding texels are really empty after reuse.
    std::vector<uint8_t> zeros(static_cast<std::size_t>(size_) * size_, 0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are tightly packed single bytes. With GL's default alignment of 4, a row 5 wide would
    // be read as 8 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size_, size_, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
}

// The returned pointer stays valid while other glyphs are added, but not past clear(). A miss that
// uploads leaves this texture bound to GL_TEXTURE_2D.
const GlyphAtlas::Glyph* GlyphAtlas::find(char32_t codePoint, int pixelSize) {
    // Size in the high half and code point in the low half, so the same character at two sizes
    // gets two entries.
    uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codePoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

    GlyphBitmap bitmap = font_.rasterize(codePoint, pixelSize);
    Glyph glyph{0,
                0,
                0,
                0,
                static_cast<float>(bitmap.left),
                static_cast<float>(bitmap.top),
                static_cast<float>(bitmap.width),
                static_cast<float>(bitmap.height)};
    // A blank glyph takes no room in the texture but is still cached below, so it is rasterised
    // once.
    if (bitmap.width > 0) {
        int x, y;
        if (!packer_.place(bitmap.width + 2 * kPadding, bitmap.height + 2 * kPadding, x, y))
            return nullptr;
        // Step inside the padding: a place at 0, 0 puts the bitmap at 1, 1, and with a width of 8
        // in a 1024 texture u runs from 1/1024 to 9/1024.
        x += kPadding, y += kPadding;
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, GL_RED,
                        GL_UNSIGNED_BYTE, bitmap.coverage.data());
        const float scale = 1.0f / static_cast<float>(size_);
        glyph.u0 = x * scale, glyph.v0 = y * scale;
        glyph.u1 = (x + bitmap.width) * scale, glyph.v1 = (y + bitmap.height) * scale;
    }
    return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace engine
