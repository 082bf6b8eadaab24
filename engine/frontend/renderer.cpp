#include "renderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "shaders.h"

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

Renderer::Renderer(FontFace& font)
    : meshes_(textures_),
      ui_(font, textures_),
      resolve_("resolve", shaders::kResolveVertex, shaders::kResolveFragment) {
    resolve_.use();
    glUniform1i(resolve_.uniform("uImage"), 0);
    resolveTexel_ = resolve_.uniform("uTexel");
    glGenVertexArrays(1, &emptyVertexArray_);
    // A renderer that draws on the CPU cannot afford smoothing's extra pass over the whole
    // picture, nor the shadow map's pass over every caster and its lookup in every pixel,
    // nor the light worked out again in every pixel, within a frame's time, and gains nothing
    // from a smaller world that it has to scale up; graphics hardware does all of it for next
    // to nothing.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view renderer = name ? name : "";
    const bool software = renderer.find("llvmpipe") != std::string_view::npos ||
                          renderer.find("softpipe") != std::string_view::npos ||
                          renderer.find("SwiftShader") != std::string_view::npos;
    edgeSmoothing_ = !software;
    meshes_.setShadows(!software);
    meshes_.setLightPerVertex(software);
    scaledWorld_ = !software;
    warmUp();
}

Renderer::~Renderer() { glDeleteVertexArrays(1, &emptyVertexArray_); }

// The software renderer turns each combination of program and draw state into machine code the
// first time it is used, a noticeable pause; a frame with a mesh in sun and shade, glass, a
// document's text and a screen panel, and one scaled and smoothed where that is the default
// way, meets most of them here.
void Renderer::warmUp() {
    RenderList list;
    list.light.shadows = true;
    list.pointLights.emplace_back().position = {0, 1, 2};
    list.camera.fogEnd = 100;
    MeshDraw mesh;
    mesh.model = Mat4::trs({0, 0, 4}, Quat::identity(), Vec3::one());
    list.meshes.push_back(mesh);
    mesh.transparent = true;
    mesh.outline = true;
    list.meshes.push_back(mesh);
    const int canvas = list.addCanvas({mesh.model, {64, 64}});
    UiText text;
    text.canvas = canvas;
    text.box = {0, 0, 64, 64};
    list.addText(text, "A");
    UiRect panel;
    panel.rect = {0, 0, 8, 8};
    panel.color = Color::white();
    list.addRect(panel);
    render(list, nullptr, 64, 40);
    // The world target's way, scaled and copied into place, only where it is the default one
    // (smoothing or scaled worlds, with graphics hardware): a software renderer takes it only
    // when asked for a render scale.
    if (edgeSmoothing_ || scaledWorld_) {
        const float scale = renderScale_;
        renderScale_ = 0.5f;
        render(list, nullptr, 64, 40);
        renderScale_ = scale;
    }
    glFinish();
}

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
// it at render scale 1 without smoothing, otherwise into the world target at the scaled or fixed
// size first, then filtered and smoothed into place.
void Renderer::drawWorld(const RenderList& list, const Rect& area, const Rect& view) {
    const float pixelScale = area.width / kRenderWidth;
    const bool fixed = worldWidth_ > 0 && scaledWorld_;
    const bool direct = !fixed && renderScale_ == 1 && !edgeSmoothing_;
    CameraMatrices camera = cameraMatrices(list.camera, view.width / view.height);
    meshes_.prepare(list, camera, view.width / view.height);  // and the sun's shadow map
    if (direct) {
        frame_.bind(view);
        meshes_.drawOpaque(list, camera);
    } else {
        world_.resize(
            fixed ? worldWidth_ : static_cast<int>(std::lround(view.width * renderScale_)),
            fixed ? worldHeight_ : static_cast<int>(std::lround(view.height * renderScale_)));
        world_.bind();
        clearTo(list.camera.clearColor);
        meshes_.drawOpaque(list, camera);
        resolveWorld(view);
        frame_.bind(view);
    }
    // Documents and glass at the picture's resolution, behind what the opaque world hides.
    drawCanvases(list, camera, pixelScale);
    meshes_.drawTransparent(list, camera);
}

// The world target's colour into `view` of the picture, scaled and smoothed, and its depth with
// it, so what is drawn afterwards is hidden where it should be.
void Renderer::resolveWorld(const Rect& view) {
    if (edgeSmoothing_) {
        frame_.bind(view);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        resolve_.use();
        glUniform2f(resolveTexel_, 1.0f / static_cast<float>(world_.width()),
                    1.0f / static_cast<float>(world_.height()));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, world_.colorTexture());
        glBindVertexArray(emptyVertexArray_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    } else {
        // Only scaled: the driver's own filtered copy, cheaper than a pass of ours.
        world_.blitTo(frame_.framebuffer(), frame_.height(), view);
    }
    world_.copyDepthTo(frame_.framebuffer(), frame_.height(), view);
    frame_.bind(view);
}

void Renderer::render(const RenderList& list, const RenderList* overlay, int width, int height) {
    meshes_.resetStats();
    ui_.batch().resetStats();
    frame_.resize(width, height);
    const Rect area = letterbox(frame_.width(), frame_.height());
    const Rect view = list.camera.active ? viewArea(area, list.camera.aspect) : area;

    // Bars black, the 3D view's place in the camera's clear colour. A view that covers the
    // picture leaves no bars, and one clear less: each is a pass over every pixel in software.
    frame_.bind();
    glDisable(GL_SCISSOR_TEST);
    const bool bars = view.x > 0 || view.y > 0 ||
                      view.x + view.width < static_cast<float>(frame_.width()) ||
                      view.y + view.height < static_cast<float>(frame_.height());
    if (bars) {
        clearTo(Color{0, 0, 0, 1});
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<int>(view.x),
                  frame_.height() - static_cast<int>(view.y + view.height),
                  static_cast<int>(view.width), static_cast<int>(view.height));
    }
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
