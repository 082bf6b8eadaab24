#include "ui_renderer.h"

#include <cmath>

namespace engine {

namespace {

constexpr int kCornerSegments = 5;

// The outline of a rounded rectangle, corner arcs clockwise on screen from the top left.
template <typename Emit>
void roundedOutline(const Rect& r, float radius, Emit emit) {
    const Vec2 centres[4] = {{r.x + radius, r.y + radius},
                             {r.x + r.width - radius, r.y + radius},
                             {r.x + r.width - radius, r.y + r.height - radius},
                             {r.x + radius, r.y + r.height - radius}};
    for (int corner = 0; corner < 4; ++corner)
        for (int s = 0; s <= kCornerSegments; ++s) {
            float angle = kPi * (1.0f + 0.5f * corner + 0.5f * s / kCornerSegments);
            emit(Vec2{centres[corner].x + std::cos(angle) * radius,
                      centres[corner].y + std::sin(angle) * radius});
        }
}

}  // namespace

Mat4 canvasPixelsToQuad(Vec2 pixelSize) {
    Mat4 m;
    m.at(0, 0) = 1.0f / pixelSize.x;
    m.at(1, 1) = -1.0f / pixelSize.y;
    m.at(0, 3) = -0.5f;
    m.at(1, 3) = 0.5f;
    return m;
}

UiRenderer::UiRenderer(FontFace& font, TextureCache& textures)
    : font_(font), textures_(textures), atlas_(font) {}

void UiRenderer::draw(const RenderList& list, int canvas, const Mat4& matrix, float pixelScale) {
    pixelScale_ = std::isfinite(pixelScale) && pixelScale > 0 ? pixelScale : 1;
    batch_.begin(matrix, atlas_.texture());
    drawItems(list, canvas);
    batch_.end();
}

void UiRenderer::drawItems(const RenderList& list, int canvas) {
    for (const UiCommand& command : list.ui) {
        switch (command.kind) {
            case UiKind::Rect:
                if (command.index < list.rects.size() && list.rects[command.index].canvas == canvas)
                    drawRect(list.rects[command.index], list);
                break;
            case UiKind::Text:
                if (command.index < list.texts.size() && list.texts[command.index].canvas == canvas)
                    drawText(list.texts[command.index], list);
                break;
            case UiKind::Widget:
                if (command.index < list.widgets.size() &&
                    list.widgets[command.index].canvas == canvas) {
                    widgetParts_.clear();
                    expandWidget(list.widgets[command.index], list, widgetParts_);
                    drawItems(widgetParts_, canvas);
                }
                break;
        }
    }
}

void UiRenderer::drawRect(const UiRect& item, const RenderList& list) {
    if (item.color.a <= 0 || item.rect.width <= 0 || item.rect.height <= 0) return;
    std::string_view image = list.str(item.image);
    batch_.setImage(item.texture    ? textures_.get(item.texture)
                    : image.empty() ? textures_.white()
                                    : textures_.image(image));
    const Rect& r = item.rect;
    float radius = std::min(item.cornerRadius, std::min(r.width, r.height) * 0.5f);
    if (radius < 0.5f) {
        batch_.quad(r, {0, 0, 1, 1}, item.color, 0);
        return;
    }
    auto vertexAt = [&](Vec2 p) {
        return uiVertex(p.x, p.y, (p.x - r.x) / r.width, (p.y - r.y) / r.height, item.color, 0);
    };
    UiVertex centre = vertexAt(r.center()), first{}, previous{};
    bool started = false;
    roundedOutline(r, radius, [&](Vec2 p) {
        UiVertex v = vertexAt(p);
        if (started)
            batch_.triangle(centre, previous, v);
        else
            first = v;
        previous = v;
        started = true;
    });
    batch_.triangle(centre, previous, first);
}

void UiRenderer::drawText(const UiText& item, const RenderList& list) {
    if (item.color.a <= 0) return;
    TextStyle style{item.box,    item.fontSize, item.color,   item.hAlign,
                    item.vAlign, item.wrap,     item.richText};
    const std::string_view text = list.str(item.text);
    const std::vector<LaidGlyph>* glyphs = &layouter_.layout(text, style, font_);
    // A single line never spills out of its box (a long word on a button): it is drawn
    // smaller, a pixel at a time, until it fits or reaches the smallest size.
    while (!style.wrap && layouter_.widestLine() > style.box.width + 0.5f &&
           fontPixelSize(style.fontSize) > fontPixelSize(0)) {
        style.fontSize = static_cast<float>(fontPixelSize(style.fontSize) - 1);
        glyphs = &layouter_.layout(text, style, font_);
    }
    // The layout is in canvas pixels; the glyphs are rasterised at the size they cover on screen
    // and their quads shrunk back by the same factor. Pens snap to whole picture pixels, which
    // keeps glyph edges crisp at any scale.
    const int px = fontPixelSize(style.fontSize * pixelScale_);
    const float toCanvas = static_cast<float>(fontPixelSize(style.fontSize)) / px;
    auto snap = [this](float v) { return std::round(v * pixelScale_) / pixelScale_; };
    batch_.setImage(textures_.white());
    for (const LaidGlyph& g : *glyphs) {
        const GlyphAtlas::Glyph* glyph = atlas_.find(g.codePoint, px);
        if (!glyph) {
            // The atlas is full: draw what was batched against the old contents, then start over.
            batch_.flush();
            atlas_.clear();
            glyph = atlas_.find(g.codePoint, px);
            if (!glyph) continue;  // larger than the whole atlas
        }
        if (glyph->width <= 0) continue;
        batch_.quad({snap(g.pen.x) + glyph->left * toCanvas, snap(g.pen.y) + glyph->top * toCanvas,
                     glyph->width * toCanvas, glyph->height * toCanvas},
                    {glyph->u0, glyph->v0, glyph->u1 - glyph->u0, glyph->v1 - glyph->v0}, g.color,
                    1);
    }
}

}  // namespace engine
