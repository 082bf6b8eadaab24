#include "renderer.h"

namespace engine {

namespace {

void enableUiBlending() {
    glEnable(GL_BLEND);
    // Colour blends by alpha; the target's own alpha stays opaque, so screenshots are too.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
}

}  // namespace

Renderer::Renderer(FontFace& font) : meshes_(textures_), ui_(font, textures_) {}

void Renderer::drawCanvases(const RenderList& list, const CameraMatrices& camera) {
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
        ui_.draw(list, static_cast<int>(i), matrix);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

void Renderer::render(const RenderList& list, const RenderList* overlay) {
    meshes_.resetStats();
    ui_.batch().resetStats();
    target_.bind();
    const Color& clear = list.camera.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (list.camera.active) {
        CameraMatrices camera =
            cameraMatrices(list.camera, static_cast<float>(target_.width()) /
                                            static_cast<float>(target_.height()));
        meshes_.drawOpaque(list, camera);
        drawCanvases(list, camera);
        meshes_.drawTransparent(list, camera);
    }

    enableUiBlending();
    glDisable(GL_DEPTH_TEST);
    Mat4 screen = Mat4::orthographic(0, static_cast<float>(target_.width()),
                                     static_cast<float>(target_.height()), 0, -1, 1);
    ui_.draw(list, kScreen, screen);
    if (overlay) ui_.draw(*overlay, kScreen, screen);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    stats_ = {meshes_.drawCalls(), ui_.batch().drawCalls(), ui_.atlas().glyphCount()};
}

}  // namespace engine
