// Draws the UI items of a RenderList, canvas by canvas, in their submission order.
#pragma once

#include "engine/render_list.h"
#include "font.h"
#include "glyph_atlas.h"
#include "text_layout.h"
#include "texture_cache.h"
#include "ui_batch.h"
#include "widget_visuals.h"

namespace engine {

class UiRenderer {
public:
    // Needs a current GL context for its whole life; `font` and `textures` must outlive it.
    UiRenderer(FontFace& font, TextureCache& textures);

    // Draws the items of `list` that belong to `canvas` (kScreen or a world canvas index).
    // `matrix` maps that canvas's pixels to clip space; `pixelScale` is how many picture pixels
    // one canvas pixel covers, so that glyphs are rasterised at the size they are seen (text
    // stays sharp in a large window). Blending must be set up by the caller.
    void draw(const RenderList& list, int canvas, const Mat4& matrix, float pixelScale = 1);

    GlyphAtlas& atlas() { return atlas_; }
    UiBatch& batch() { return batch_; }

private:
    void drawRect(const UiRect& rect, const RenderList& list);
    void drawText(const UiText& text, const RenderList& list);
    void drawItems(const RenderList& list, int canvas);

    FontFace& font_;
    TextureCache& textures_;
    UiBatch batch_;
    GlyphAtlas atlas_;
    TextLayouter layouter_;
    float pixelScale_ = 1;
    RenderList widgetParts_;  // a widget's rectangles and texts, rebuilt for each widget
};

// Maps a world canvas's pixels (origin top left, y down) to its placement's unit quad.
Mat4 canvasPixelsToQuad(Vec2 pixelSize);

}  // namespace engine
