#include "renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

void enableUiBlending() {
    glEnable(GL_BLEND);
    // Colour blends by alpha; the target's own alpha stays opaque, so screenshots are too.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
}

void clearTo(const Color& color) {
    glClearColor(color.r, color.g, color.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

Renderer::Renderer(FontFace& font) : meshes_(textures_), ui_(font, textures_) {}

void Renderer::setRenderScale(float scale) {
    if (!std::isfinite(scale)) return;
    renderScale_ = std::clamp(scale, kMinRenderScale, kMaxRenderScale);
}

void Renderer::setWorldResolution(int width, int height) {
    const bool fixed = width > 0 && height > 0;
    worldWidth_ = fixed ? width : 0;
    worldHeight_ = fixed ? height : 0;
}

void Renderer::drawCanvases(const RenderList& list, const CameraMatrices& camera,
                            float pixelScale) {
    if (list.canvases.empty()) return;
    enableUiBlending();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Canvases lie on the surfaces they label; the offset lets them win the depth test there.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    for (std::size_t i = 0; i < list.canvases.size(); ++i) {
        const WorldCanvas& canvas = list.canvases[i];
        if (canvas.pixelSize.x <= 0 || canvas.pixelSize.y <= 0) continue;
        Mat4 matrix =
            camera.viewProjection * canvas.placement * canvasPixelsToQuad(canvas.pixelSize);
        // A world canvas's pixel is about a layout pixel where it is read (a document held up),
        // so its text is rasterised as finely as the screen's.
        ui_.draw(list, static_cast<int>(i), matrix, pixelScale);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

// Draws the camera's view into `view` of the picture (`area` is the layout area): straight into
// it at render scale 1, otherwise into the world target at the scaled or fixed size, then
// filtered into place.
void Renderer::drawWorld(const RenderList& list, const Rect& area, const Rect& view) {
    const float pixelScale = area.width / kRenderWidth;
    const bool fixed = worldWidth_ > 0;
    const bool direct = !fixed && renderScale_ == 1;
    if (direct) {
        frame_.bind(view);
    } else {
        world_.resize(
            fixed ? worldWidth_ : static_cast<int>(std::lround(view.width * renderScale_)),
            fixed ? worldHeight_ : static_cast<int>(std::lround(view.height * renderScale_)));
        world_.bind();
        clearTo(list.camera.clearColor);
    }
    CameraMatrices camera = cameraMatrices(list.camera, view.width / view.height);
    meshes_.drawOpaque(list, camera);
    drawCanvases(list, camera, pixelScale * (direct ? 1 : world_.width() / view.width));
    meshes_.drawTransparent(list, camera);
    if (!direct) world_.blitTo(frame_.framebuffer(), frame_.height(), view);
}

void Renderer::render(const RenderList& list, const RenderList* overlay, int width, int height) {
    meshes_.resetStats();
    ui_.batch().resetStats();
    frame_.resize(width, height);
    const Rect area = letterbox(frame_.width(), frame_.height());
    const Rect view = list.camera.active ? viewArea(area, list.camera.aspect) : area;

    // Bars black, the 3D view's place in the camera's clear colour.
    frame_.bind();
    glDisable(GL_SCISSOR_TEST);
    clearTo(Color{0, 0, 0, 1});
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<int>(view.x), frame_.height() - static_cast<int>(view.y + view.height),
              static_cast<int>(view.width), static_cast<int>(view.height));
    clearTo(list.camera.clearColor);
    glDisable(GL_SCISSOR_TEST);

    if (list.camera.active && area.width > 0 && area.height > 0) drawWorld(list, area, view);

    // The interface: layout pixels mapped onto the area, text rasterised at the area's scale.
    frame_.bind(area);
    enableUiBlending();
    glDisable(GL_DEPTH_TEST);
    const Mat4 screen = Mat4::orthographic(0, static_cast<float>(kRenderWidth),
                                           static_cast<float>(kRenderHeight), 0, -1, 1);
    const float pixelScale = area.width / kRenderWidth;
    ui_.draw(list, kScreen, screen, pixelScale);
    if (overlay) ui_.draw(*overlay, kScreen, screen, pixelScale);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    stats_ = {meshes_.drawCalls(), ui_.batch().drawCalls(), ui_.atlas().glyphCount()};
}

}  // namespace engine
